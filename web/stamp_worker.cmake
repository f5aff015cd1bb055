# The service worker with its cache named after this build's program, so a new build replaces the
# offline copy and an unchanged one keeps it: cmake -DIN=sw.js -DOUT=... -DWASM=canglan.wasm -P
file(SHA256 ${WASM} hash)
string(SUBSTRING ${hash} 0 16 CANGLAN_WEB_BUILD)
configure_file(${IN} ${OUT} @ONLY)
