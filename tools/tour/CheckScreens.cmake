# Checks that the tour shows every screen of the screen table in docs/ARCHITECTURE.md ("## Screens"):
# each class of the table is named in the tour's sources, or is one the tour shows without naming
# it (below). cmake -DDOC=<ARCHITECTURE.md> -DTOUR=<tools/tour> -P CheckScreens.cmake
set(shown_without_name
  HomeViewController MyViewController  # the first screens of the home and my tabs
  # the pages that end an online payment, made by OnlinePayResultVC::make for each kind and result
  PreferentialOnlinePayVC PreferentialOnlinePayErrorVC SecondSkillOnlinePayVC SecondOnlinePayErrorVC
  BayNumOnlinePayVC BayNumOnlinePayErrorVC RoomOnlinePayVC RoomOnlinePayErrorVC)

file(READ "${DOC}" doc)
string(FIND "${doc}" "\n## Screens" start)
string(SUBSTRING "${doc}" ${start} -1 doc)
string(FIND "${doc}" "\n## Layers" end)
string(SUBSTRING "${doc}" 0 ${end} doc)
string(REGEX MATCHALL "\n\\| `[A-Za-z]+`" rows "${doc}")

file(GLOB sources "${TOUR}/*.cpp" "${TOUR}/*.h")
set(tour "")
foreach(source ${sources})
  file(READ "${source}" text)
  string(APPEND tour "${text}")
endforeach()

set(missing "")
foreach(row ${rows})
  string(REGEX REPLACE "[\n| `]" "" screen "${row}")
  list(FIND shown_without_name ${screen} listed)
  if(listed EQUAL -1)
    string(REGEX MATCH "[^A-Za-z0-9_]${screen}[^A-Za-z0-9_]" named "${tour}")
    if(NOT named)
      list(APPEND missing ${screen})
    endif()
  endif()
endforeach()
list(LENGTH rows count)
if(count LESS 100)
  message(FATAL_ERROR "the screen table of ${DOC} was not found (${count} rows read)")
endif()
if(missing)
  message(FATAL_ERROR "the tour shows none of these screens of the table: ${missing}")
endif()
