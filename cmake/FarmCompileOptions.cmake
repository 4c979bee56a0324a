# Compiler flags shared by every target of the project.
# The shared random draw and score rolls depend on exact single and double precision: no contraction.
add_compile_options(-ffp-contract=off)

# Our own code is warning-free; FARM_WERROR turns the rule into an error. The release preset leaves it
# off: GCC 12's optimiser reports false overlaps and overflows inside the standard library at -O3.
set(FARM_WARNINGS -Wall -Wextra)
if(FARM_WERROR)
  list(APPEND FARM_WARNINGS -Werror)
endif()

# Debug builds keep their debug sections compressed: each of a dozen test programs links the whole
# game, and uncompressed they fill gigabytes. Sanitizer reports and gdb read them as they are.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

if(FARM_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(FARM_TSAN)
  # -Wno-tsan: Asio's atomic_thread_fence (loopback servers, engine clients) is only a warning here.
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer -Wno-tsan)
  add_link_options(-fsanitize=thread)
endif()

# Applies the project's warnings to a target of ours (not to third-party code).
function(farm_warnings target)
  target_compile_options(${target} PRIVATE ${FARM_WARNINGS})
endfunction()
