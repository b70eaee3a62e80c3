# Finds the cache folder that the scripts fill. scripts/lib/common.sh follows the same rules.
if(DEFINED ENV{KEST_CACHE})
  set(KEST_CACHE $ENV{KEST_CACHE})
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(KEST_CACHE $ENV{XDG_CACHE_HOME}/kest-player)
else()
  set(KEST_CACHE $ENV{HOME}/.cache/kest-player)
endif()

# Sets `variable` to the folder that scripts/recipes/<recipe>.sh builds for `flavour`.
function(kest_recipe_folder variable recipe flavour)
  set(script ${PROJECT_SOURCE_DIR}/scripts/recipes/${recipe}.sh)
  set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
  file(SHA256 ${script} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  set(${variable} ${KEST_CACHE}/${recipe}-${flavour}-${hash} PARENT_SCOPE)
endfunction()

# Relative paths in the hash let every checkout share one compiler cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
    env CCACHE_DIR=${KEST_CACHE}/ccache CCACHE_MAXSIZE=10G CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
    ${CCACHE})
endif()
