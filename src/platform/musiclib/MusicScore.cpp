#include "platform/musiclib/MusicScore.h"

#include <QByteArray>
#include <QHash>
#include <pugixml.hpp>

namespace {

QString Text(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.text().as_string()).trimmed();
}

QString Attr(const pugi::xml_node &node, const char *name)
{
    return QString::fromUtf8(node.attribute(name).as_string());
}

int StepNumber(const QString &step)
{
    static const QString steps = QStringLiteral("CDEFGAB");
    const qsizetype index = steps.indexOf(step.trimmed().toUpper());
    return index < 0 ? 0 : int(index);
}

void ReadNotations(const pugi::xml_node &notations, TMusicElement &note)
{
    for (const pugi::xml_node &child : notations.children()) {
        const QString name = QString::fromUtf8(child.name());
        const QString type = Attr(child, "type");
        if (name == QLatin1String("tied")) {
            if (type == QLatin1String("let-ring")) {
                note.LetRing = true;
            } else if (type == QLatin1String("start")) {
                note.TieStart = true;
            } else if (type == QLatin1String("stop")) {
                note.TieStop = true;
            }
        } else if (name == QLatin1String("slur")) {
            const int number = child.attribute("number").as_int(1);
            if (type == QLatin1String("start")) {
                note.SlurStarts.append(number);
            } else if (type == QLatin1String("stop")) {
                note.SlurStops.append(number);
            }
        } else if (name == QLatin1String("tuplet") && type == QLatin1String("start")) {
            note.TupletStart = true;
        } else if (name == QLatin1String("articulations")) {
            for (const pugi::xml_node &mark : child.children()) {
                const QString markName = QString::fromUtf8(mark.name());
                if (markName == QLatin1String("breath-mark")) {
                    note.Breath = true;
                } else {
                    note.Articulations.append(markName);
                }
            }
        } else if (name == QLatin1String("ornaments")) {
            for (const pugi::xml_node &mark : child.children()) {
                const QString markName = QString::fromUtf8(mark.name());
                if (markName == QLatin1String("tremolo")) {
                    if (Attr(mark, "type").isEmpty() || Attr(mark, "type") == "single") {
                        note.Tremolo = qBound(1, mark.text().as_int(3), 4);
                    }
                } else if (markName != QLatin1String("accidental-mark")) {
                    note.Ornaments.append(markName);
                }
            }
        } else if (name == QLatin1String("technical")) {
            for (const pugi::xml_node &finger : child.children("fingering")) {
                const QString text = Text(finger);
                if (!text.isEmpty()) {
                    note.Fingerings.append(text);
                }
            }
            if (child.child("up-bow")) {
                note.Bow = QStringLiteral("up");
            } else if (child.child("down-bow")) {
                note.Bow = QStringLiteral("down");
            }
        } else if (name == QLatin1String("fermata")) {
            note.Fermata = true;
        } else if (name == QLatin1String("arpeggiate")) {
            note.Arpeggio = true;
        } else if (name == QLatin1String("glissando") && type == QLatin1String("start")) {
            note.Glissando = true;
        } else if (name == QLatin1String("slide") && type == QLatin1String("start")) {
            note.Slide = true;
        }
    }
}

TMusicElement ReadNote(const pugi::xml_node &node)
{
    TMusicElement note;
    note.Kind = mekNote;
    note.Staff = node.child("staff").text().as_int(1);
    note.Voice = node.child("voice").text().as_int(1);
    note.Duration = node.child("duration").text().as_int(0);
    note.Chord = bool(node.child("chord"));
    if (const pugi::xml_node grace = node.child("grace")) {
        note.Grace = true;
        note.GraceSlash = QString::fromUtf8(grace.attribute("slash").as_string()) == "yes";
    }
    if (const pugi::xml_node rest = node.child("rest")) {
        note.Rest = true;
        note.MeasureRest = QString::fromUtf8(rest.attribute("measure").as_string()) == "yes";
    }
    pugi::xml_node pitch = node.child("pitch");
    if (!pitch) {
        pitch = node.child("unpitched");
        if (pitch) {
            note.Step = StepNumber(Text(pitch.child("display-step")));
            note.Octave = pitch.child("display-octave").text().as_int(4);
        }
    } else {
        note.Step = StepNumber(Text(pitch.child("step")));
        note.Alter = qRound(pitch.child("alter").text().as_double(0));
        note.Octave = pitch.child("octave").text().as_int(4);
    }
    note.Type = Text(node.child("type"));
    for (pugi::xml_node dot = node.child("dot"); dot; dot = dot.next_sibling("dot")) {
        ++note.Dots;
    }
    note.Accidental = Text(node.child("accidental"));
    for (pugi::xml_node tie = node.child("tie"); tie; tie = tie.next_sibling("tie")) {
        if (Attr(tie, "type") == QLatin1String("start")) {
            note.TieStart = true;
        } else if (Attr(tie, "type") == QLatin1String("stop")) {
            note.TieStop = true;
        }
    }
    if (const pugi::xml_node modification = node.child("time-modification")) {
        note.TupletActual = modification.child("actual-notes").text().as_int(0);
    }
    for (pugi::xml_node notations = node.child("notations"); notations;
         notations = notations.next_sibling("notations")) {
        ReadNotations(notations, note);
    }
    for (pugi::xml_node lyric = node.child("lyric"); lyric; lyric = lyric.next_sibling("lyric")) {
        TMusicLyric text;
        text.Number = Attr(lyric, "number");
        text.Syllabic = Text(lyric.child("syllabic"));
        for (pugi::xml_node part = lyric.child("text"); part; part = part.next_sibling("text")) {
            text.Text += Text(part);
        }
        note.Lyrics.append(text);
    }
    return note;
}

// One direction element can hold several direction types; each becomes an element of its own.
void ReadDirection(const pugi::xml_node &node, QList<TMusicElement> &elements)
{
    TMusicElement base;
    base.Kind = mekDirection;
    base.Staff = node.child("staff").text().as_int(1);
    base.Voice = node.child("voice").text().as_int(1);
    const int tempo = qRound(node.child("sound").attribute("tempo").as_double(0));
    for (const pugi::xml_node &type : node.children("direction-type")) {
        for (const pugi::xml_node &child : type.children()) {
            TMusicElement direction = base;
            const QString name = QString::fromUtf8(child.name());
            if (name == QLatin1String("dynamics")) {
                for (const pugi::xml_node &mark : child.children()) {
                    const QString markName = QString::fromUtf8(mark.name());
                    direction.Dynamics
                        += markName == QLatin1String("other-dynamics") ? Text(mark) : markName;
                }
            } else if (name == QLatin1String("words")) {
                direction.Words = Text(child);
            } else if (name == QLatin1String("wedge")) {
                direction.Wedge = Attr(child, "type");
            } else if (name == QLatin1String("segno")) {
                direction.Segno = true;
            } else if (name == QLatin1String("coda")) {
                direction.Coda = true;
            } else if (name == QLatin1String("rehearsal")) {
                direction.Rehearsal = Text(child);
            } else if (name == QLatin1String("pedal")) {
                direction.Pedal = Attr(child, "type");
            } else if (name == QLatin1String("metronome")) {
                direction.Tempo = child.child("per-minute").text().as_int(0);
                direction.MetronomeUnit = Text(child.child("beat-unit"));
                for (pugi::xml_node dot = child.child("beat-unit-dot"); dot;
                     dot = dot.next_sibling("beat-unit-dot")) {
                    ++direction.MetronomeDots;
                }
                direction.PerMinute = Text(child.child("per-minute"));
            } else {
                continue;
            }
            if (direction.Tempo == 0) {
                direction.Tempo = tempo;
            }
            if (!direction.Dynamics.isEmpty() || !direction.Words.isEmpty()
                || !direction.Wedge.isEmpty() || direction.Segno || direction.Coda
                || !direction.Rehearsal.isEmpty() || !direction.Pedal.isEmpty()
                || direction.Tempo > 0 || !direction.MetronomeUnit.isEmpty()) {
                elements.append(direction);
            }
        }
    }
}

void ReadAttributes(const pugi::xml_node &node, TMusicMeasure &measure, int &staves,
                    TMusicPart &part)
{
    for (const pugi::xml_node &name : node.children("braille-staff-name")) {
        TMusicStaffBraille &staff = part.StaffBraille[name.attribute("number").as_int(1)];
        staff.Name = Text(name);
        staff.IntervalDirection = Attr(name, "interval-direction");
    }
    if (const pugi::xml_node divisions = node.child("divisions")) {
        measure.Divisions = qMax(1, divisions.text().as_int(1));
    }
    if (const pugi::xml_node count = node.child("staves")) {
        staves = qMax(1, count.text().as_int(1));
    }
    if (const pugi::xml_node key = node.child("key")) {
        measure.Attributes.HasKey = true;
        measure.Attributes.Fifths = key.child("fifths").text().as_int(0);
    }
    if (const pugi::xml_node time = node.child("time")) {
        measure.Attributes.HasTime = true;
        measure.Attributes.Beats = time.child("beats").text().as_int(4);
        measure.Attributes.BeatType = time.child("beat-type").text().as_int(4);
        measure.Attributes.TimeSymbol = Attr(time, "symbol");
    }
    for (const pugi::xml_node &style : node.children("measure-style")) {
        if (const pugi::xml_node rest = style.child("multiple-rest")) {
            measure.MultipleRest = qMax(0, rest.text().as_int(0));
        }
    }
    for (const pugi::xml_node &clef : node.children("clef")) {
        TMusicClef value;
        value.Sign = Text(clef.child("sign"));
        value.Line = clef.child("line").text().as_int(0);
        value.Position = int(measure.Elements.size());
        measure.Attributes.Clefs.append({clef.attribute("number").as_int(1), value});
    }
}

TMusicMeasure ReadMeasure(const pugi::xml_node &content, const QString &number, int &divisions,
                          TMusicPart &part)
{
    int &staves = part.Staves;
    TMusicMeasure measure;
    measure.Number = number;
    measure.Divisions = divisions;
    for (const pugi::xml_node &child : content.children()) {
        const QString name = QString::fromUtf8(child.name());
        if (name == QLatin1String("note")) {
            measure.Elements.append(ReadNote(child));
        } else if (name == QLatin1String("backup") || name == QLatin1String("forward")) {
            TMusicElement move;
            move.Kind = name == QLatin1String("backup") ? mekBackup : mekForward;
            move.Duration = child.child("duration").text().as_int(0);
            measure.Elements.append(move);
        } else if (name == QLatin1String("direction")) {
            ReadDirection(child, measure.Elements);
        } else if (name == QLatin1String("attributes")) {
            ReadAttributes(child, measure, staves, part);
        } else if (name == QLatin1String("barline")) {
            TMusicBarline barline;
            barline.Location = Attr(child, "location");
            if (barline.Location.isEmpty()) {
                barline.Location = QStringLiteral("right");
            }
            barline.Style = Text(child.child("bar-style"));
            barline.Repeat = Attr(child.child("repeat"), "direction");
            barline.Ending = Attr(child.child("ending"), "number");
            barline.EndingType = Attr(child.child("ending"), "type");
            barline.Position = int(measure.Elements.size());
            measure.Barlines.append(barline);
        } else if (name == QLatin1String("print")) {
            measure.NewSystem = Attr(child, "new-system") == QLatin1String("yes");
            measure.NewPage = Attr(child, "new-page") == QLatin1String("yes");
            measure.PageNumber = child.attribute("page-number").as_int(0);
            measure.BrailleInstrumentName = Text(child.child("braille-instrument-name"));
        } else if (name == QLatin1String("sound")) {
            const int tempo = qRound(child.attribute("tempo").as_double(0));
            if (tempo > 0) {
                TMusicElement direction;
                direction.Kind = mekDirection;
                direction.Tempo = tempo;
                measure.Elements.append(direction);
            }
        }
    }
    divisions = measure.Divisions;
    return measure;
}

void ReadHeader(const pugi::xml_node &root, TMusicScore &score)
{
    score.Title = Text(root.child("work").child("work-title"));
    score.MovementTitle = Text(root.child("movement-title"));
    const pugi::xml_node identification = root.child("identification");
    for (const pugi::xml_node &creator : identification.children("creator")) {
        const QString type = Attr(creator, "type");
        if (type == QLatin1String("composer")) {
            score.Composer = Text(creator);
        } else if (type == QLatin1String("arranger")) {
            score.Arranger = Text(creator);
        } else if (type == QLatin1String("lyricist") || type == QLatin1String("poet")) {
            score.Lyricist = Text(creator);
        }
    }
    score.Rights = Text(identification.child("rights"));
    score.Source = Text(identification.child("source"));
    for (const pugi::xml_node &credit : root.children("credit")) {
        const QString type = Text(credit.child("credit-type"));
        if (type == QLatin1String("subtitle")) {
            score.Subtitle = Text(credit.child("credit-words"));
        } else if (!type.isEmpty()) {
            static const QStringList known = {
                QStringLiteral("title"),     QStringLiteral("composer"),
                QStringLiteral("arranger"),  QStringLiteral("lyricist"),
                QStringLiteral("rights"),    QStringLiteral("page number"),
                QStringLiteral("part name"),
            };
            const QString words = Text(credit.child("credit-words"));
            if (!known.contains(type) && !words.isEmpty()) {
                score.Credits.append(words);
            }
        }
    }
    for (const pugi::xml_node &scorePart : root.child("part-list").children("score-part")) {
        TMusicPart part;
        part.Id = Attr(scorePart, "id");
        part.Name = Text(scorePart.child("part-name"));
        part.Print = Attr(scorePart, "print-part") != QLatin1String("no");
        part.BrailleName = Text(scorePart.child("braille-part-name"));
        for (const pugi::xml_node &table : scorePart.children("lyric-braille-table")) {
            part.LyricTables.insert(Attr(table, "number"), Text(table));
        }
        score.Parts.append(part);
    }
}

} // namespace

bool ReadMusicXml(const QByteArray &utf8, TMusicScore &score, QString &error)
{
    score = TMusicScore();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(
        utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        error = QString::fromUtf8(parsed.description());
        return false;
    }
    const pugi::xml_node partwise = document.child("score-partwise");
    const pugi::xml_node timewise = document.child("score-timewise");
    const pugi::xml_node root = partwise ? partwise : timewise;
    if (!root) {
        error = QStringLiteral("no score-partwise or score-timewise element");
        return false;
    }
    ReadHeader(root, score);
    QHash<QString, int> partIndex;
    for (int i = 0; i < score.Parts.size(); ++i) {
        partIndex.insert(score.Parts.at(i).Id, i);
    }
    auto partOf = [&](const QString &id) -> TMusicPart & {
        auto found = partIndex.constFind(id);
        if (found == partIndex.constEnd()) {
            TMusicPart part;
            part.Id = id;
            score.Parts.append(part);
            found = partIndex.insert(id, int(score.Parts.size() - 1));
        }
        return score.Parts[*found];
    };
    QHash<QString, int> divisions;
    if (partwise) {
        for (const pugi::xml_node &partNode : root.children("part")) {
            TMusicPart &part = partOf(Attr(partNode, "id"));
            int &partDivisions = divisions[part.Id];
            partDivisions = qMax(1, partDivisions);
            for (const pugi::xml_node &measureNode : partNode.children("measure")) {
                part.Measures.append(
                    ReadMeasure(measureNode, Attr(measureNode, "number"), partDivisions, part));
            }
        }
    } else {
        // Timewise scores hold parts inside measures; they are gathered per part here.
        for (const pugi::xml_node &measureNode : root.children("measure")) {
            const QString number = Attr(measureNode, "number");
            for (const pugi::xml_node &partNode : measureNode.children("part")) {
                TMusicPart &part = partOf(Attr(partNode, "id"));
                int &partDivisions = divisions[part.Id];
                partDivisions = qMax(1, partDivisions);
                part.Measures.append(ReadMeasure(partNode, number, partDivisions, part));
            }
        }
    }
    // Parts listed without music are dropped: they have nothing to write or navigate.
    for (qsizetype i = score.Parts.size() - 1; i >= 0; --i) {
        if (score.Parts.at(i).Measures.isEmpty()) {
            score.Parts.removeAt(i);
        }
    }
    if (score.Parts.isEmpty()) {
        error = QStringLiteral("the score has no measures");
        return false;
    }
    return true;
}
