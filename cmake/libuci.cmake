# Defines uci::uci: the installed libuci when there is one, else the stand-in.
find_path(UCI_INCLUDE_DIR uci.h)
find_library(UCI_LIBRARY uci)

if(UCI_INCLUDE_DIR AND UCI_LIBRARY)
    message(STATUS "libuci: using the installed library ${UCI_LIBRARY}")
    add_library(uci::uci UNKNOWN IMPORTED)
    set_target_properties(uci::uci PROPERTIES
        IMPORTED_LOCATION ${UCI_LIBRARY}
        INTERFACE_INCLUDE_DIRECTORIES ${UCI_INCLUDE_DIR})
else()
    message(STATUS "libuci: not found, using the stand-in from sim/libuci (not for a gateway)")
    add_subdirectory(sim/libuci)
    add_library(uci::uci ALIAS uci)
endif()
