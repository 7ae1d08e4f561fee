# The authoring tool's colliders command as a library of its own, for the tests, until the
# tool's library (tidy_author, every author/*.cpp but main.cpp) takes it in: once tidy_author
# is defined before this file is included, this file adds nothing.
if(NOT TARGET tidy_author)
  add_library(tidy_author_colliders STATIC
    ${CMAKE_CURRENT_LIST_DIR}/colliders_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/json_layout.cpp)
  target_link_libraries(tidy_author_colliders PUBLIC tidy_game)
endif()
