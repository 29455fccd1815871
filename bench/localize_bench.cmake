# Text lookups in a language file of the program's size.
set(localize_bench_LIBS tvb_settings Qt6::Core)
