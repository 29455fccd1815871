#include "app/window/SpokenUIStrings.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "settings/RVALocalize.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

namespace {

TEST(SpokenUIStrings, EveryFieldHasExactlyOneSource)
{
    const QList<TSpokenUIStringField> &fields = SpokenUIStringFields();
    EXPECT_EQ(sizeof(TUIStrings), 93 * sizeof(QString));
    ASSERT_EQ(fields.size(), 93);
    QSet<QString> names;
    int byMessage = 0;
    TUIStrings probe;
    for (const TSpokenUIStringField &f : fields) {
        names.insert(QLatin1String(f.name));
        byMessage += f.messageNumber != 0 ? 1 : 0;
        (probe.*f.field).clear();
    }
    EXPECT_EQ(names.size(), 93);
    EXPECT_EQ(byMessage, 17);
    // Clearing through every entry empties every field: none is left out or listed twice.
    const auto *raw = reinterpret_cast<const QString *>(&probe);
    for (int i = 0; i < 93; ++i) {
        EXPECT_TRUE(raw[i].isEmpty()) << "field " << i << " has no source";
    }
}

TEST(SpokenUIStrings, FieldsComeFromTheirKeysAndMessages)
{
    const TUIStrings s = LoadSpokenUIStrings();
    EXPECT_EQ(s.stChecked, GetLocalizedText(QStringLiteral("tvam_msg_Checked")));
    EXPECT_EQ(s.stBeginBrailleGraphic,
              GetLocalizedText(QStringLiteral("tvam_msg_BeginBrailleGraphic")));
    EXPECT_EQ(s.stColToCol, GetLocalizedText(QStringLiteral("tvam_msg_ColToCol")));
    EXPECT_EQ(s.stBold, GetLocalizedMessage(1077));
    EXPECT_EQ(s.stUnitCM, GetLocalizedMessage(2));
    EXPECT_EQ(s.stUnitMM, GetLocalizedMessage(3));
    EXPECT_EQ(s.stRightIndent, GetLocalizedMessage(1131));
    for (const TSpokenUIStringField &f : SpokenUIStringFields()) {
        EXPECT_FALSE((s.*f.field).isEmpty()) << f.name;
    }
}

// The [CONTROLS] section of the shipped English language file.
QHash<QString, QString> EnglishTexts()
{
    QHash<QString, QString> texts;
    QFile file(ShippedDataPath(QStringLiteral("Lang/TVB.English")));
    if (!file.open(QIODevice::ReadOnly)) {
        return texts;
    }
    bool inControls = false;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('['))) {
            inControls = line == QLatin1String("[CONTROLS]");
        } else if (inControls && line.contains(QLatin1Char('='))) {
            texts.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
        }
    }
    return texts;
}

TEST(SpokenUIStrings, EnglishFileSpeaksTheBuiltInWords)
{
    const QHash<QString, QString> english = EnglishTexts();
    ASSERT_FALSE(english.isEmpty());
    const TUIStrings builtIn;
    for (const TSpokenUIStringField &f : SpokenUIStringFields()) {
        if (f.messageNumber == 0) {
            const QString key = QStringLiteral("tvam_msg_") + QLatin1String(f.name);
            EXPECT_EQ(english.value(key), builtIn.*f.field) << key.toStdString();
        }
    }
    const QHash<QString, QString> messages{{"rvam_sd_Bold", builtIn.stBold},
                                           {"rvam_sd_Italic", builtIn.stItalic},
                                           {"rvam_sd_Underlined", builtIn.stUnderline},
                                           {"rvam_sd_StruckOut", builtIn.stStrikeOut},
                                           {"rvam_sd_al_Left", builtIn.stAlignLeft},
                                           {"rvam_sd_al_Right", builtIn.stAlignRight},
                                           {"rvam_sd_al_Centered", builtIn.stAlignCenter},
                                           {"rvam_sd_al_Justify", builtIn.stAlignJustify},
                                           {"rvam_unit_Inches", builtIn.stUnitInches},
                                           {"rvam_unit_CM", builtIn.stUnitCM},
                                           {"rvam_unit_MM", builtIn.stUnitMM},
                                           {"rvam_unit_Picas", builtIn.stUnitPicas},
                                           {"rvam_unit_Pixels", builtIn.stUnitPixels},
                                           {"rvam_unit_Points", builtIn.stUnitPoints},
                                           {"rvam_sd_FirstLineIndent", builtIn.stFirstIndent},
                                           {"rvam_sd_LeftIndent", builtIn.stLeftIndent},
                                           {"rvam_sd_RightIndent", builtIn.stRightIndent}};
    for (auto it = messages.cbegin(); it != messages.cend(); ++it) {
        EXPECT_EQ(english.value(it.key()), it.value()) << it.key().toStdString();
    }
}

} // namespace
