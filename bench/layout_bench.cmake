# The Braille page layout over a generated document, beside bare liblouis.
set(layout_bench_LIBS tvb_translation tvb_richview tvb_settings PkgConfig::LIBLOUIS Qt6::Gui)
