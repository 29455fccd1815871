/*
 * Gives index-checked access to the language, dictionary and OCR lists of the general options, and
 * searches the catalogue of Braille languages and their tables. The list accessors share one range
 * test, which logs a bad index and lets the caller go on with an empty or false value. The
 * catalogue searches walk the languages in list order, by flat index or by table file, and report
 * a miss through their result without logging it.
 */
#include "settings/AppOptions.h"

#include "settings/internal/SettingsLog.h"

namespace {

// A negative index is refused like one past the end, and an empty list refuses any index. The text
// in what just names the list in the log.
template <typename List> bool InRange(const List &list, int index, const char *what)
{
    if (index >= 0 && index < list.size()) {
        return true;
    }
    qCWarning(lcSettings) << what << "index out of range:" << index << "of" << list.size();
    return false;
}

} // namespace

QString TGeneralOptions::GetMenuLanguage(int index) const
{
    return InRange(fMenuLangList, index, "MenuLanguages") ? fMenuLangList.at(index) : QString();
}

void TGeneralOptions::SetMenuLanguage(int index, const QString &uiLang)
{
    if (InRange(fMenuLangList, index, "MenuLanguages")) {
        fMenuLangList[index] = uiLang;
    }
}

QString TGeneralOptions::GetSpellDicts(int index) const
{
    return InRange(fSpellDictList, index, "SpellDicts") ? fSpellDictList.at(index) : QString();
}

void TGeneralOptions::SetSpellDicts(int index, const QString &dict)
{
    if (InRange(fSpellDictList, index, "SpellDicts")) {
        fSpellDictList[index] = dict;
    }
}

QString TGeneralOptions::GetOCRs(int index) const
{
    return InRange(fOCRList, index, "OCRs") ? fOCRList.at(index).first : QString();
}

void TGeneralOptions::SetOCRs(int index, const QString &ocr)
{
    if (InRange(fOCRList, index, "OCRs")) {
        fOCRList[index].first = ocr;
    }
}

bool TGeneralOptions::GetSelectedOCRs(int index) const
{
    return InRange(fOCRList, index, "SelectedOCRs") && fOCRList.at(index).second;
}

void TGeneralOptions::SetSelectedOCRs(int index, bool selected)
{
    if (InRange(fOCRList, index, "SelectedOCRs")) {
        fOCRList[index].second = selected;
    }
}

void TGeneralOptions::Clear()
{
    *this = TGeneralOptions();
    // Has to follow the assignment, which resets the whole object, the private flags and lists
    // included, and would put this back to 0.
    TranslationBarMode = 4;
}

TLouisTable *TLouisLanguage::SearchTableByFIleName(const QString &fileName) const
{
    for (const auto &table : LouisTables) {
        if (table->FileName == fileName) {
            return table.get();
        }
    }
    return nullptr;
}

TLouisTable *TLouisLanguage::SearchTableByName(const QString &tableName) const
{
    for (const auto &table : LouisTables) {
        if (table->Name == tableName) {
            return table.get();
        }
    }
    return nullptr;
}

bool TBrailleTables::GetBrailleTable(int index, QString &langName, QString &tableName) const
{
    langName.clear();
    tableName.clear();
    if (index < 0) {
        return false;
    }
    for (const auto &language : LouisLanguages) {
        const int count = static_cast<int>(language->LouisTables.size());
        if (index < count) {
            langName = language->Name;
            tableName = language->LouisTables[index]->Name;
            return true;
        }
        // Makes the index relative to the next language. With 2 and 3 tables, index 4 becomes 2
        // and picks the third table of the second language. A language without tables takes up no
        // index.
        index -= count;
    }
    return false;
}

bool TBrailleTables::GetBrailleTable(const QString &tableFile, QString &langName,
                                     QString &tableName) const
{
    langName.clear();
    tableName.clear();
    for (const auto &language : LouisLanguages) {
        if (const TLouisTable *table = language->SearchTableByFIleName(tableFile)) {
            langName = language->Value;
            tableName = table->Name;
            return true;
        }
    }
    return false;
}

// Counts in the same way as GetBrailleTable, so one index names the same table in both. The
// catalogue keeps ownership of the result.
TLouisTable *TBrailleTables::GetLouisTable(int index) const
{
    if (index < 0) {
        return nullptr;
    }
    for (const auto &language : LouisLanguages) {
        const int count = static_cast<int>(language->LouisTables.size());
        if (index < count) {
            return language->LouisTables[index].get();
        }
        index -= count;
    }
    return nullptr;
}

QString TBrailleTables::GetModel(const QString &table) const
{
    for (const auto &language : LouisLanguages) {
        if (language->SearchTableByFIleName(table)) {
            // The search ends at the first language holding the file, even if its Model is empty,
            // so an empty result does not prove that the table is unknown.
            return language->Model;
        }
    }
    return {};
}
