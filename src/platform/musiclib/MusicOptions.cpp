#include "platform/musiclib/MusicOptions.h"

#include "platform/louis/LouisBridge.h"

#include <QSet>
#include <QStringList>

const QList<TMusicOptionInfo> &MusicOptionTable()
{
    static const QList<TMusicOptionInfo> table = {
        {"Format/DefaultFormat", "opt_format_type", "0", false},
        {"Format/SectionBySectionStyle", "opt_sbs_style", "0", false},
        {"Format/FirstMeasureAlignment", "opt_parallel_first_measure_alignment", "0", false},
        {"Format/RunoverLine", "opt_runover_line_indent", "0", false},
        {"Format/TranscriptionMode", "opt_full_score_mode", "0", false},
        {"Format/TitlePagePlacement", "opt_title_page_placement", "1", false},
        {"Format/MeasureNumbering", "opt_measure_numbering", "1", false},
        {"Format/MeasureNumberPos", "opt_measure_number_position", "0", false},
        {"Format/OpenIndicator", "opt_measure_number_open", "", true},
        {"Format/CloseIndicator", "opt_measure_number_close", "", true},
        {"Format/NumberOfMeasures", "opt_num_of_measures", "0", false},
        {"Format/AdditionalLyric", "opt_write_additional_lyrics", "1", false},
        {"Format/AlignLyric", "opt_align_lyric", "1", false},
        {"Format/ChordSymbol", "opt_chord_symbol_placement", "0", false},
        {"Format/WriteBass", "opt_write_figured_bass_separated_line", "0", false},
        {"Format/OctaveAtFirstNote", "opt_measure_octave", "1", false},
        {"Format/RestateKeySign", "opt_full_score_restate_keysign", "1", false},
        {"Format/KeysignWithoutCancel", "opt_state_keysign_without_cancel", "1", false},
        {"Format/InsertBlankLine", "opt_blank_line_between_paralells", "0", false},
        {"Format/ShowInstruments", "opt_show_instrument_list", "1", false},
        {"Format/ShowLineNumber", "opt_show_line_number", "1", false},
        {"Format/ShowPageNumber", "opt_show_page_number", "0", false},
        {"Format/PageIndicator", "opt_page_indicator", "5-25", true},
        {"Format/PageBreakIndicator", "opt_page_break_at_the_end", "1", false},
        {"Format/StartFrom", "opt_page_number_starts", "1", false},
        {"Format/IgnorePrintPage", "opt_sbs_ignore_print_page", "0", false},
        {"Format/IgnoreDoubleBarlines", "opt_sbs_ignore_sectional_double_barline", "0", false},
        {"Format/IgnoreRepetitionBarline", "opt_sbs_ignore_repetition_backward_barline", "0",
         false},
        {"Format/NewParallelAfterRepetition", "opt_new_parallel_repetition", "1", false},
        {"Format/IgnoreKeyTimeSignChange", "opt_ignore_keytime_sign_change", "1", false},
        {"Format/NewParallelFromSegnoSign", "opt_new_parallel_segno", "1", false},
        {"Format/NewParallelAfterCodaSign", "opt_new_parallel_coda", "1", false},
        {"Format/AsPrintLineStarts", "opt_new_parallel_new_system", "1", false},
        {"Format/FromRehearsalMark", "opt_new_parallel_rehearsal", "1", false},
        {"Transcription/ShowSigns/Articulation", "opt_show_articulations", "1", false},
        {"Transcription/ShowSigns/Ornaments", "opt_show_ornaments", "1", false},
        {"Transcription/ShowSigns/Arpeggios", "opt_show_arpeggiate", "1", false},
        {"Transcription/ShowSigns/Glissando", "opt_show_glissando", "1", false},
        {"Transcription/ShowSigns/Slide", "opt_show_slide", "1", false},
        {"Transcription/ShowSigns/Slur", "opt_show_slur", "1", false},
        {"Transcription/ShowSigns/Tie", "opt_show_tie", "1", false},
        {"Transcription/ShowSigns/Fingering", "opt_show_fingering", "1", false},
        {"Transcription/ShowSigns/PluckedFingers", "opt_show_plucked", "1", false},
        {"Transcription/ShowSigns/StringNumber", "opt_show_string_number", "1", false},
        {"Transcription/ShowSigns/DownAndUpBow", "opt_show_bow", "1", false},
        {"Transcription/ShowSigns/Noteheads", "opt_show_noteheads", "1", false},
        {"Transcription/ShowSigns/FanBeam", "opt_show_fan_beam", "1", false},
        {"Transcription/ShowSigns/Lyric", "opt_show_lyric", "1", false},
        {"Transcription/ShowSigns/Harmony", "opt_show_harmony", "1", false},
        {"Transcription/ShowSigns/Clef", "opt_show_clef", "1", false},
        {"Transcription/ShowSigns/ValueRangeSigns", "opt_show_value_ranges", "1", false},
        {"Transcription/ShowSigns/Text", "opt_show_words", "1", false},
        {"Transcription/ShowSigns/Dynamics", "opt_show_dynamics", "1", false},
        {"Transcription/ShowSigns/Wedge", "opt_show_wedge", "1", false},
        {"Transcription/ShowSigns/Pedal", "opt_show_pedal", "1", false},
        {"Transcription/ShowSigns/Dashes", "opt_show_dashes", "1", false},
        {"Transcription/ShowSigns/HarmonicArtificial", "opt_show_harmonic_artificial", "1", false},
        {"Transcription/ShowSigns/HarmonicNatural", "opt_show_harmonic_natural", "1", false},
        {"Transcription/ShowSigns/ThumbPosition", "opt_show_thumb_position", "1", false},
        {"Transcription/ShowSigns/FiguredBass", "opt_show_figured_bass", "1", false},
        {"Transcription/ShowSigns/MusicParenthesis", "opt_show_special_music_parentheses", "1",
         false},
        {"Transcription/ShowSigns/AccordionDiagram", "opt_show_accordion_diagram", "1", false},
        {"Transcription/ShowSigns/Rehearsal", "opt_show_rehearsal", "1", false},
        {"Transcription/ShowSigns/SlurTieLineType", "opt_show_slur_tie_line_type", "1", false},
        {"Transcription/ShowSigns/NoteSize", "opt_show_note_size", "1", false},
        {"Transcription/ShowSigns/Fret", "opt_show_fret", "1", false},
        {"Transcription/ShowSigns/Metronome", "opt_show_metronome", "1", false},
        {"Transcription/ShowSigns/TempoText", "opt_show_tempo_text", "1", false},
        {"Transcription/ShowSigns/MusicLine", "opt_show_music_line_indicator", "1", false},
        {"Transcription/ShowSigns/ChordLine", "opt_show_harmony_line_indicator", "1", false},
        {"Transcription/ShowSigns/LyricLine", "opt_show_lyric_line_indicator", "1", false},
        {"Transcription/ShowSigns/FiguredBassLine", "opt_show_figured_line_indicator", "1", false},
        {"Transcription/ShowSigns/SoloMelodyLine", "opt_show_solo_melody_indicator", "1", false},
        {"Transcription/ShowSigns/CreditMessage", "opt_show_TVB_credit", "0", false},
        {"Transcription/ApplyOnlyTieSign", "opt_tie_without_slur", "1", false},
        {"Transcription/UseLongSlurBracket", "opt_use_long_slur_bracket", "1", false},
        {"Transcription/GraceSlur", "opt_grace_slur_with_dots_56_14", "1", false},
        {"Transcription/StateTie", "opt_use_tienostart", "1", false},
        {"Transcription/StateLVTie", "opt_use_tieletring", "1", false},
        {"Transcription/RestateSlur", "opt_restate_slur_tie", "1", false},
        {"Transcription/RestateAccidental", "opt_restate_accidental_tied_note", "1", false},
        {"Transcription/SlurPosInChord", "opt_slur_in_chord", "0", false},
        {"Transcription/IgnoreSameNote", "opt_ignore_same_note_slur", "1", false},
        {"Transcription/InAccordMode", "opt_measure_in_accord_mode", "0", false},
        {"Transcription/ApplyPartial", "opt_partial_in_accord_whole_beats", "1", false},
        {"Transcription/ApplyPartialTuplet", "opt_apply_partial_whole_tuplet", "1", false},
        {"Transcription/ShowHandSign", "opt_show_hand_sign_when_changing_staff", "1", false},
        {"Transcription/CombineVoices", "opt_combine_voices_to_chords", "0", false},
        {"Transcription/AddSupplement", "opt_remark_accidental", "1", false},
        {"Transcription/RearrangeFingerings", "opt_rearrange_fingerings", "1", false},
        {"Transcription/CombineHiddenVoice", "opt_join_silent_voice_with_notations", "1", false},
        {"Transcription/DepthStem", "opt_offset_stem_sign_depth", "2", false},
        {"Transcription/StemDirection", "opt_apply_direction_stem_sign", "0", false},
        {"Transcription/StemChord", "opt_apply_harmony_stem_sign", "1", false},
        {"Transcription/StemFiguredBass", "opt_apply_stem_figured_bass", "1", false},
        {"Transcription/StemSign", "opt_apply_pedal_stem_sign", "1", false},
        {"Transcription/Arpeggios", "opt_doubling_arpeggiate", "1", false},
        {"Transcription/Articulations", "opt_doubling_articulation", "1", false},
        {"Transcription/GraceCue", "opt_doubling_grace_cue", "1", false},
        {"Transcription/Intervals", "opt_doubling_interval", "1", false},
        {"Transcription/Noteheads", "opt_doubling_notehead", "1", false},
        {"Transcription/OpenString", "opt_doubling_finger", "1", false},
        {"Transcription/Slur", "opt_doubling_slur", "1", false},
        {"Transcription/Stopped", "opt_doubling_stopped", "1", false},
        {"Transcription/String", "opt_doubling_string", "1", false},
        {"Transcription/Tremolos", "opt_doubling_tremolo", "1", false},
        {"Transcription/Trillmark", "opt_doubling_trill_mark", "1", false},
        {"Transcription/Tuplets", "opt_doubling_tuplet", "1", false},
        {"Transcription/UpDownBows", "opt_doubling_bow", "1", false},
        {"Transcription/HarmonicArtificial", "opt_doubling_harmonic_artificial", "1", false},
        {"Transcription/HarmonicNatural", "opt_doubling_harmonic_natural", "1", false},
        {"Transcription/OnlyDoubling", "opt_doubling_chord_same_intervals", "1", false},
        {"Transcription/StopDoublingEndParallel", "opt_stop_doubling_end_parallel", "1", false},
        {"Transcription/NoteMode", "opt_note_grouping", "1", false},
        {"Transcription/TreatSignature", "opt_treat_none_time_signature", "0", false},
        {"Transcription/IntervalDirection", "opt_interval_direction", "0", false},
        {"Transcription/VoiceOrder", "opt_voice_order", "1", false},
        {"Transcription/FullMeasure", "opt_full_measure_repeat", "2", false},
        {"Transcription/PartialMeasure", "opt_measure_partial_repeat", "2", false},
        {"Transcription/PartialRepeat", "opt_partial_repeat_irregular_time", "1", false},
        {"Transcription/LevelPartial", "opt_level_of_origin_passage_check", "3", false},
        {"Transcription/PartialRepetition", "opt_partial_beat_not_in_whole", "1", false},
        {"Transcription/InTuplet", "opt_apply_tuplet_repeat", "1", false},
        {"Transcription/MeasureCountbackRepetition", "opt_measure_countback_repetition", "1",
         false},
        {"Transcription/MeasureNumberingRepetition", "opt_measure_numbering_repetition", "1",
         false},
        {"Transcription/MeasureRepeatOtherParallel", "opt_measure_repeat_other_parallel", "1",
         false},
        {"Transcription/MeasureRepetition", "opt_measure_repetition", "0", false},
        {"Transcription/MeasureRepetitionNum", "opt_measure_repetition_num", "2", false},
        {"Transcription/LyricRepeat", "opt_lyric_repeat", "1", false},
        {"Transcription/OneShotRepeat", "opt_dont_repeat_without_oneshot_dynamic", "1", false},
        {"Transcription/MatchPitchAndNotated", "opt_match_pitch_accidental", "1", false},
        {"Instruments/OctaveShiftHandling", "opt_octave_shift_handling", "0", false},
        {"Instruments/HarpPedals", "opt_harp_pedals", "0", false},
        {"Instruments/WindBrassPlusAsStopped", "opt_wind_brass_plus_as_stopped", "1", false},
        {"Instruments/StringPlusAsLefthandpizzicato", "opt_string_plus_as_lefthandpizzicato", "1",
         false},
        {"Instruments/StringStoppedAsLefthandpizzicato", "opt_string_stopped_as_lefthandpizzicato",
         "1", false},
        {"Instruments/PluckPIMAText", "opt_pluck_PIMA_text", "1", false},
        {"Instruments/PluckClafOctaveChange", "opt_pluck_clef_octave_change", "1", false},
        {"Instruments/VocalStyle", "opt_vocal_score_style", "1", false},
        {"Instruments/ApplySyllable", "opt_apply_syllable_hyphenation", "1", false},
        {"Instruments/RewriteSyllable", "opt_rewrite_tied_syllables", "0", false},
        {"Instruments/WritePlucked", "opt_write_pluck_inline", "0", false},
        {"TextDirection/ProcessDic", "opt_process_word_dic", "0", false},
        {"TextDirection/WordDic", "words_dictionary", "", true},
        {"TextDirection/Instrument", "instruments", "", true},
        {"TextDirection/LineBreakToSpace", "opt_line_break_to_space", "1", false},
        {"TextDirection/TitleAlign", "opt_format_title_style", "0", false},
        {"TextDirection/TitleFirstLine", "opt_format_title_first", "0", false},
        {"TextDirection/TitleRemLines", "opt_format_title_others", "0", false},
        {"TextDirection/MovementAlign", "opt_format_movement_title_style", "0", false},
        {"TextDirection/MovementFirstLine", "opt_format_movement_title_first", "0", false},
        {"TextDirection/MovementRemLines", "opt_format_movement_title_others", "0", false},
        {"TextDirection/SubtitleAlign", "opt_format_subtitle_style", "0", false},
        {"TextDirection/SubtitleFirstLine", "opt_format_subtitle_first", "0", false},
        {"TextDirection/SubtitleRemLines", "opt_format_subtitle_others", "0", false},
        {"TextDirection/ComposerAlign", "opt_format_composer_style", "0", false},
        {"TextDirection/ComposerFirstLine", "opt_format_composer_first", "0", false},
        {"TextDirection/ComposerRemLines", "opt_format_composer_others", "0", false},
        {"TextDirection/ArrangerAlign", "opt_format_arranger_style", "0", false},
        {"TextDirection/ArrangerFirstLine", "opt_format_arranger_first", "0", false},
        {"TextDirection/ArrangerRemLines", "opt_format_arranger_others", "0", false},
        {"TextDirection/LyricistAlign", "opt_format_lyricist_style", "0", false},
        {"TextDirection/LyricistFirstLine", "opt_format_lyricist_first", "0", false},
        {"TextDirection/LyricistRemLines", "opt_format_lyricist_others", "0", false},
        {"TextDirection/CopyrightAlign", "opt_format_right_style", "0", false},
        {"TextDirection/CopyrightFirstLine", "opt_format_right_first", "0", false},
        {"TextDirection/CopyrightRemLines", "opt_format_right_others", "0", false},
        {"TextDirection/SourceAlign", "opt_format_source_style", "0", false},
        {"TextDirection/SourceFirstLine", "opt_format_source_first", "0", false},
        {"TextDirection/SourceRemLines", "opt_format_source_others", "0", false},
        {"TextDirection/OthersAlign", "opt_format_credit_style", "0", false},
        {"TextDirection/OthersFirstLine", "opt_format_credit_first", "0", false},
        {"TextDirection/OthersRemLines", "opt_format_credit_others", "0", false},
        {"TextDirection/PartNameAlign", "opt_format_partname_style", "0", false},
        {"TextDirection/PartNameFirstLine", "opt_format_partname_first", "0", false},
        {"TextDirection/PartNameRemLines", "opt_format_partname_others", "0", false},
        {"TextDirection/SysTextAlign", "opt_format_systemtext_style", "0", false},
        {"TextDirection/SysTextFirstLine", "opt_format_systemtext_first", "0", false},
        {"TextDirection/SysTextRemLines", "opt_format_systemtext_others", "0", false},
        {"SignOrder/Order", "opt_symbol_order", "", true},
        {"LineOrder/Order", "opt_line_orders", "", true},
    };
    return table;
}

TMusicOptionSet::TMusicOptionSet()
{
    for (const TMusicOptionInfo &info : MusicOptionTable()) {
        fValues.insert(QString::fromLatin1(info.Name), QString::fromUtf8(info.Default));
    }
    fValues.insert(QStringLiteral("opt_braille_line_width"), QStringLiteral("40"));
    fValues.insert(QStringLiteral("braille_table_for_literature_text"),
                   QString::fromLatin1(kDefaultBrailleTable));
}

void TMusicOptionSet::Set(const QString &options)
{
    const QStringList pairs = options.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        fValues.insert(pair.left(equals).trimmed(), pair.mid(equals + 1));
    }
}

int TMusicOptionSet::Number(const QString &name, int def) const
{
    bool ok = false;
    const int value = fValues.value(name).trimmed().toInt(&ok);
    return ok ? value : def;
}

const QHash<QString, QString> &TMusicOptionSet::Unhonoured()
{
    // What each option would need that the score model or the writer does not have yet.
    static const QHash<QString, QString> reasons = [] {
        QHash<QString, QString> table;
        const auto add = [&table](std::initializer_list<const char *> names, const char *why) {
            for (const char *name : names) {
                table.insert(QString::fromLatin1(name), QString::fromLatin1(why));
            }
        };
        add({"opt_sbs_style", "opt_parallel_first_measure_alignment"},
            "one layout of sections and parallels is written");
        add({"opt_lyric_repeat", "opt_vocal_score_style", "opt_apply_syllable_hyphenation",
             "opt_rewrite_tied_syllables"},
            "lyrics are written syllable by syllable as printed, one line per verse");
        add({"opt_chord_symbol_placement", "opt_show_harmony", "opt_show_harmony_line_indicator",
             "opt_apply_harmony_stem_sign"},
            "chord symbols are not read from the score");
        add({"opt_write_figured_bass_separated_line", "opt_show_figured_bass",
             "opt_show_figured_line_indicator", "opt_apply_stem_figured_bass"},
            "figured bass is not read from the score");
        add({"opt_full_score_restate_keysign"}, "every part is headed by its signatures");
        add({"opt_show_line_number"}, "Braille line numbers belong to the document's pages");
        add({"opt_show_plucked",
             "opt_show_string_number",
             "opt_show_harmonic_artificial",
             "opt_show_harmonic_natural",
             "opt_show_thumb_position",
             "opt_show_fret",
             "opt_show_accordion_diagram",
             "opt_doubling_finger",
             "opt_doubling_stopped",
             "opt_doubling_string",
             "opt_doubling_harmonic_artificial",
             "opt_doubling_harmonic_natural",
             "opt_doubling_bow",
             "opt_octave_shift_handling",
             "opt_harp_pedals",
             "opt_wind_brass_plus_as_stopped",
             "opt_string_plus_as_lefthandpizzicato",
             "opt_string_stopped_as_lefthandpizzicato",
             "opt_pluck_PIMA_text",
             "opt_pluck_clef_octave_change",
             "opt_write_pluck_inline"},
            "instrument techniques beyond fingering and bowing are not read from the score");
        add({"opt_show_noteheads", "opt_show_fan_beam", "opt_show_value_ranges", "opt_show_dashes",
             "opt_show_special_music_parentheses", "opt_show_slur_tie_line_type",
             "opt_show_note_size", "opt_doubling_notehead", "opt_doubling_grace_cue"},
            "the sign is not read from the score");
        add({"opt_show_music_line_indicator", "opt_show_solo_melody_indicator"},
            "music lines are written without a line indicator");
        add({"opt_show_TVB_credit"}, "no credit line is written");
        add({"opt_use_tienostart", "opt_restate_slur_tie"},
            "ties are written where they start, within the score");
        add({"opt_measure_in_accord_mode", "opt_partial_in_accord_whole_beats",
             "opt_apply_partial_whole_tuplet", "opt_remark_accidental",
             "opt_join_silent_voice_with_notations"},
            "voices are written as full-measure in-accords");
        add({"opt_rearrange_fingerings"}, "fingerings stay with the notes they are printed on");
        add({"opt_offset_stem_sign_depth", "opt_apply_direction_stem_sign",
             "opt_apply_pedal_stem_sign"},
            "stem signs are not written");
        add({"opt_doubling_arpeggiate", "opt_doubling_tremolo"},
            "arpeggios and tremolos are written at every note");
        add({"opt_stop_doubling_end_parallel"}, "doubling runs on across parallels");
        add({"opt_note_grouping", "opt_treat_none_time_signature"},
            "notes are written in their own values, never grouped");
        add({"opt_full_measure_repeat", "opt_measure_partial_repeat",
             "opt_partial_repeat_irregular_time", "opt_level_of_origin_passage_check",
             "opt_partial_beat_not_in_whole", "opt_apply_tuplet_repeat",
             "opt_measure_countback_repetition", "opt_measure_numbering_repetition",
             "opt_measure_repeat_other_parallel", "opt_measure_repetition",
             "opt_measure_repetition_num", "opt_dont_repeat_without_oneshot_dynamic",
             "opt_match_pitch_accidental"},
            "Braille repeats are not written: every measure is written out");
        add({"opt_process_word_dic", "words_dictionary", "instruments"},
            "texts are written as printed, without dictionaries");
        add({"opt_format_systemtext_style", "opt_format_systemtext_first",
             "opt_format_systemtext_others"},
            "system texts are written in the music as words");
        add({"opt_symbol_order"}, "signs are written in the rule books' order");
        return table;
    }();
    return reasons;
}

bool TMusicOptionSet::Honoured(const QString &name)
{
    return !Unhonoured().contains(name);
}
