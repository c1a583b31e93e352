cmake_minimum_required(VERSION 3.25)
# The floors of the source tree, from the ground up, folders of one floor parted by "|". A folder
# stands on the floor that names it; a folder that no floor names stands where its nearest named
# parent does, so a subfolder named on a floor of its own (kivo/project/document) stands apart from
# its parent. Every source file on a floor (its folder's tests and fuzz targets included) may
# include only headers of its own floor or of a floor below it. Includes of anything no floor
# names (Qt, the system, generated headers) are not judged; a source file of the program's folders
# that stands on no floor, or an include of one of them that names no floor, fails, so a new
# folder gets its place here.
# Run as: cmake -DROOT=<source root> -P CheckFloors.cmake
set(floors
  "platform"
  "shared"
  "pdfwriter|weblift|outside|patchrun"
  "kivo/common"
  "kivo/database|kivo/print"
  "kivo/productgroups|kivo/models|kivo/connections|kivo/project"
  "kivo/pricing"
  "kivo/project/document|kivo/project/fuzz"
  "kivo/project/evaluation"
  "kivo/printforms"
  "kivo/productgroups/pictures|kivo/productgroups/ui|kivo/connections/ui"
  "kivo/ui/frames"
  "kivo/ui/records"
  "kivo/ui/dialogs"
  "kivo/ui/output"
  "kivo/ui/main"
  "kivo/app|patchrun/tests")

set(named "")
set(number 0)
foreach(floor IN LISTS floors)
  string(REPLACE "|" ";" floor_folders "${floor}")
  foreach(folder IN LISTS floor_folders)
    set(floor_of_${folder} ${number})
    list(APPEND named "${folder}")
  endforeach()
  math(EXPR number "${number} + 1")
endforeach()

# Sets <out> to the floor of the nearest named folder that holds <path>, or to "" when none does.
function(floor_of path out)
  get_filename_component(folder "${path}" DIRECTORY)
  while(folder)
    if(DEFINED floor_of_${folder})
      set(${out} ${floor_of_${folder}} PARENT_SCOPE)
      return()
    endif()
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# The top folders of the floors: whatever lies below one of them stands on a floor.
set(tops "")
foreach(folder IN LISTS named)
  string(REGEX REPLACE "/.*$" "" top "${folder}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)
set(patterns "")
foreach(top IN LISTS tops)
  list(APPEND patterns "${ROOT}/${top}/*.h" "${ROOT}/${top}/*.hpp" "${ROOT}/${top}/*.cpp" "${ROOT}/${top}/*.c")
endforeach()
file(GLOB_RECURSE sources ${patterns})

set(failures "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  floor_of("${name}" own)
  if(own STREQUAL "")
    string(APPEND failures "  ${name} stands on no floor\n")
    continue()
  endif()
  file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[^\"]*\"([^\"]+)\".*$" "\\1" included "${line}")
    floor_of("${included}" theirs)
    string(REGEX REPLACE "/.*$" "" top "${included}")
    if(theirs STREQUAL "" AND top IN_LIST tops)
      string(APPEND failures "  ${name}: ${included} stands on no floor\n")
    elseif(NOT theirs STREQUAL "" AND theirs GREATER own)
      string(APPEND failures "  ${name}: ${included}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "includes that point up a floor, or files on none (the floors are listed in "
          "cmake/CheckFloors.cmake):\n${failures}")
endif()
