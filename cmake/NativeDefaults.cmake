# What every part built for the build machine shares (the stand-in service,
# the command-line host's usage check and the typelib compiler): plain
# C++17, and optimised code with debug information unless a build type is
# chosen.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
