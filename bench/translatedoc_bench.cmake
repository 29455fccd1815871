# TranslateDoc of a generated document beside bare liblouis over its texts.
set(translatedoc_bench_LIBS tvb_translation tvb_richview tvb_settings PkgConfig::LIBLOUIS Qt6::Gui)
