# The translator against bare liblouis over the same text.
set(translate_bench_LIBS tvb_translation PkgConfig::LIBLOUIS Qt6::Core)
