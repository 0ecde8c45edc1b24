# Boost for a compiler that has no package of it. ZANTOR_BOOST_SOURCE_DIR holds boost/ and libs/serialization/src/,
# as a Boost release does; scripts/windows lays it out.

add_library(Boost::headers INTERFACE IMPORTED)
target_include_directories(Boost::headers INTERFACE "${ZANTOR_BOOST_SOURCE_DIR}")

file(GLOB sources "${ZANTOR_BOOST_SOURCE_DIR}/libs/serialization/src/*.cpp")
list(FILTER sources EXCLUDE REGEX "_w(grammar|[io]archive|[io]primitive)\\.cpp$")
add_library(boost_serialization STATIC ${sources})
target_link_libraries(boost_serialization PUBLIC Boost::headers)
target_compile_options(boost_serialization PRIVATE -w)
add_library(Boost::serialization ALIAS boost_serialization)
