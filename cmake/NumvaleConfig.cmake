# find_package(Numvale) gives the imported target Numvale::numvale: the
# shared library (Numvale.dll and its import library on Windows) with the
# include folder of numvale.h. The library links nothing a host must link
# too, so there are no dependencies to find.
include("${CMAKE_CURRENT_LIST_DIR}/NumvaleTargets.cmake")
