# Makes the web download's copy of the assets folder: short sounds encoded as Ogg Vorbis (the
# audio library takes .ogg before .wav), pictures quantised to a palette (lossless recompression
# where pngquant is missing), everything else as it is. Only what changed is redone; files gone
# from the source go from the copy too.
#   cmake -DSRC=<assets> -DDST=<copy> [-DOGGENC=..] [-DPNGQUANT=..] [-DOPTIPNG=..] -P PackAssets.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "PackAssets: no assets folder at ${SRC}")
endif()
file(MAKE_DIRECTORY "${DST}")
file(GLOB_RECURSE sources RELATIVE "${SRC}" "${SRC}/*")
list(REMOVE_ITEM sources .data-stamp)

set(kept)
foreach(rel ${sources})
  set(in "${SRC}/${rel}")
  set(out "${DST}/${rel}")
  set(how copy)
  if(OGGENC AND rel MATCHES "^Sound/.*\\.wav$")
    string(REGEX REPLACE "\\.wav$" ".ogg" rel "${rel}")
    set(out "${DST}/${rel}")
    set(how ogg)
  elseif((PNGQUANT OR OPTIPNG) AND rel MATCHES "\\.png$")
    set(how png)
  endif()
  list(APPEND kept "${rel}")
  if(EXISTS "${out}" AND NOT "${in}" IS_NEWER_THAN "${out}")
    continue()
  endif()
  get_filename_component(outDir "${out}" DIRECTORY)
  file(MAKE_DIRECTORY "${outDir}")
  set(rc 1)
  if(how STREQUAL "ogg")
    # Quality 2 (about 96 kbit/s) keeps the clicks crisp; the fixed serial keeps builds identical.
    execute_process(COMMAND "${OGGENC}" --quiet --quality=2 --serial=1 --output=${out} ${in}
      RESULT_VARIABLE rc)
  elseif(how STREQUAL "png" AND PNGQUANT)
    # The fewest colours (256 at most) that keep quality 80: the flat artwork looks the same on a
    # phone at under a third of the size. pngquant exits non-zero (98) when that would not be smaller,
    # and the file is copied as it is.
    execute_process(COMMAND "${PNGQUANT}" --speed=1 --strip --quality=0-80 --force --skip-if-larger --output ${out} -- ${in}
      RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  elseif(how STREQUAL "png")
    file(REMOVE "${out}")
    execute_process(COMMAND "${OPTIPNG}" -quiet -o2 -strip all -out ${out} ${in} RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    if(NOT how STREQUAL "copy" AND NOT (how STREQUAL "png" AND rc EQUAL 98))
      message(WARNING "PackAssets: ${how} failed on ${rel} (${rc}); shipping it as it is")
      string(REGEX REPLACE "\\.ogg$" ".wav" rel "${rel}")
      list(POP_BACK kept)
      list(APPEND kept "${rel}")
      set(out "${DST}/${rel}")
    endif()
    file(COPY_FILE "${in}" "${out}")
  endif()
  # The copy is newer than its source from here on, so the next run skips it.
  file(TOUCH_NOCREATE "${out}")
endforeach()

file(GLOB_RECURSE present RELATIVE "${DST}" "${DST}/*")
foreach(rel ${present})
  if(NOT rel IN_LIST kept)
    file(REMOVE "${DST}/${rel}")
  endif()
endforeach()
