// The one source of the targets vellumar_test_pch_<module>, which own the
// test programs' precompiled Qt headers (tests/CMakeLists.txt).
