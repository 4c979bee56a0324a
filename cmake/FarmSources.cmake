# farm_add_folder_sources(TARGET [DIR]): adds every .cpp of a folder (not its subfolders) to TARGET.
# Folders stay free of hand-kept file lists; a new file is picked up at the next build.
function(farm_add_folder_sources target)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 1)
    set(dir ${ARGV1})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(sources)
    target_sources(${target} PRIVATE ${sources})
  endif()
endfunction()
