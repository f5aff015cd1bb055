# The service worker stamped with the build: each file it keeps with its SHA-256, and its cache
# named after all of them, so a new build (any file of it) replaces the offline copy and an
# unchanged one keeps it: cmake -DIN=sw.js -DOUT=... -DDIR=build-web -DFILES=a,b,c -P
string(REPLACE "," ";" files "${FILES}")
set(CANGLAN_WEB_FILES "")
set(all "")
foreach(f ${files})
  file(SHA256 ${DIR}/${f} h)
  string(APPEND CANGLAN_WEB_FILES "  '${f}': '${h}',\n")
  string(APPEND all "${h}")
endforeach()
string(SHA256 id "${all}")
string(SUBSTRING ${id} 0 16 CANGLAN_WEB_BUILD)
configure_file(${IN} ${OUT} @ONLY)
