// The script the browser benches play on both sides: login, deploy, 30 s of exploring, 20 minutes
// of battle to warm up (as a player's would, the browser's hot code gets to its optimising compiler
// by then: the first minutes run partly in its baseline tier), then the battle that is measured.
export const warmup = `frames 60
login 200
frames 2
press 英雄背包格子/0
frames 2
press 英雄面板/up
frames 1
press 探索
select 探索 1
seconds 30
seconds 1200
`;
export const battleSeconds = 120;
export const script = warmup + `seconds ${battleSeconds}\n`;
