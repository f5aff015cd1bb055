// The script the browser benches play on both sides: login, deploy, 30 s of exploring, 20 minutes
// of battle to warm up, two minutes of battle measured ("early"), 38 more minutes, and two more
// measured ("steady").
//
// Why two windows: the browser's engine (V8) runs a function in its baseline compiler until the
// function has used up a budget of executed code, and only then moves it to its optimising
// compiler. A small function the frame calls once costs little per call, so it takes many calls:
// measured here, 20 minutes in, part of the frame still runs baseline code (with V8 told to
// optimise at once, `--js-flags=--wasm-tiering-budget=20000`, the same window is 12 % faster);
// after an hour it is within the noise of that. The steady window is the game as a player has it
// for the rest of a session.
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
// Battle between the end of the early window and the start of the steady one.
export const betweenSeconds = 2280;
// The profile's script: the warm-up and the early window.
export const script = warmup + `seconds ${battleSeconds}\n`;
export const longScript = script + `seconds ${betweenSeconds}\nseconds ${battleSeconds}\n`;
