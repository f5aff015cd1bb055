# --export-save and --import-save on real data folders: a save goes from one folder into another
# and the game plays on with it there; a damaged file is refused with status 1, the folder as it was.
#   cmake -DCANGLAN=... -DWORK=... -P save_transfer.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(play dir script)
  file(WRITE ${WORK}/script.txt "${script}")
  execute_process(COMMAND ${CANGLAN} --headless --data-dir ${dir} --seed 1 --clock 1767225600 --script ${WORK}/script.txt
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a run in ${dir} failed (${rc}):\n${out}")
  endif()
endfunction()

# Every file under a folder with its content, as one digest.
function(digest dir out)
  file(GLOB_RECURSE files RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(all "")
  foreach(f ${files})
    file(SHA256 ${dir}/${f} h)
    string(APPEND all "${f} ${h}\n")
  endforeach()
  set(${out} "${all}" PARENT_SCOPE)
endfunction()

play(${WORK}/a "frames 60\nlogin 200\nframes 2\nset HeroData.金石 4321\nset Hero.托尔斯.Lv 9\nframes 40\n")
play(${WORK}/b "frames 60\nlogin 200\nframes 2\nset HeroData.金石 77\nframes 40\n")

execute_process(COMMAND ${CANGLAN} --data-dir ${WORK}/a --export-save ${WORK}/save.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "金石：4321")
  message(FATAL_ERROR "export: status ${rc}, said:\n${out}")
endif()

file(READ ${WORK}/save.json whole)
string(LENGTH "${whole}" n)
math(EXPR half "${n} / 2")
string(SUBSTRING "${whole}" 0 ${half} cut)
file(WRITE ${WORK}/cut.json "${cut}")
string(REPLACE "4321" "4329" changed "${whole}")
file(WRITE ${WORK}/changed.json "${changed}")
file(WRITE ${WORK}/other.json "{\"hello\": 1}\n")
digest(${WORK}/b before)
foreach(bad cut changed other missing)
  execute_process(COMMAND ${CANGLAN} --data-dir ${WORK}/b --import-save ${WORK}/${bad}.json
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "canglan: ")
    message(FATAL_ERROR "import of ${bad}.json: status ${rc}, wanted 1 with a line:\n${out}${err}")
  endif()
  digest(${WORK}/b after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "a refused import of ${bad}.json changed the folder")
  endif()
endforeach()

execute_process(COMMAND ${CANGLAN} --data-dir ${WORK}/b --import-save ${WORK}/save.json RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out MATCHES "托尔斯 9级")
  message(FATAL_ERROR "import: status ${rc}, said:\n${out}")
endif()
play(${WORK}/b "frames 70\nexpect HeroData.金石 4321\nexpect Hero.托尔斯.Lv 9\n")
# The save it replaced is a backup the player can restore.
execute_process(COMMAND ${CANGLAN} --data-dir ${WORK}/b --list-backups OUTPUT_VARIABLE out)
if(NOT out MATCHES "files")
  message(FATAL_ERROR "no backup after the import:\n${out}")
endif()
