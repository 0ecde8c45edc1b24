find_package(Boost 1.81 REQUIRED COMPONENTS serialization)

# What the log needs: log4cxx where it can be had, and otherwise nothing, for it then writes its file itself.
add_library(log_backend INTERFACE)
find_package(log4cxx CONFIG QUIET)
if(log4cxx_FOUND)
    target_link_libraries(log_backend INTERFACE log4cxx)
    target_compile_definitions(log_backend INTERFACE ZANTOR_LOG4CXX)
else()
    message(STATUS "log4cxx not found: the log is written by the plain file writer")
endif()
