# Finds Ceres so that the program links the generic BLAS and LAPACK of Debian's alternatives
# (libblas.so.3, liblapack.so.3) and any implementation behind them serves at run time.
# Left alone, the search prefers ATLAS where it is installed (libceres-dev depends on it), and
# Debian's Ceres package names ATLAS's own libraries (libf77blas, libatlas) among the ones to
# link besides: the program would need ATLAS and nothing else. Ceres and SuiteSparse call
# only the reference BLAS and LAPACK interfaces, which every implementation provides.
set(BLA_VENDOR Generic)
find_package(Ceres REQUIRED)
get_target_property(veldmark_ceres_libraries Ceres::ceres INTERFACE_LINK_LIBRARIES)
list(FILTER veldmark_ceres_libraries EXCLUDE REGEX "/lib(f77blas|cblas|atlas|lapack_atlas)\\.so$")
set_target_properties(Ceres::ceres PROPERTIES INTERFACE_LINK_LIBRARIES "${veldmark_ceres_libraries}")
