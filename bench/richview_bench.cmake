# The item view of the document model over large documents.
set(richview_bench_LIBS tvb_richview Qt6::Gui)
