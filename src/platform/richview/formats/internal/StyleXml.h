#pragma once

#include "platform/os/UnitScale.h"
#include "platform/richview/model/RVStyle.h"

#include <QString>
#include <pugixml.hpp>

// XML form of the style records, shared by the style-sheet file and the document file.
// Readers return false for a value that does not read; `error` then names it.

void WriteFontInfo(pugi::xml_node node, const TFontInfo &font);
bool ReadFontInfo(pugi::xml_node node, TFontInfo &font, QString &error);

void WriteParaInfo(pugi::xml_node node, const TParaInfo &para);
bool ReadParaInfo(pugi::xml_node node, TParaInfo &para, QString &error);

void WriteListInfo(pugi::xml_node node, const TRVListInfo &list);
bool ReadListInfo(pugi::xml_node node, TRVListInfo &list, QString &error);

void WriteTemplates(pugi::xml_node node, const TRVStyleTemplateCollection &templates);
bool ReadTemplates(pugi::xml_node node, TRVStyleTemplateCollection &templates, QString &error);

// Attribute helpers used by the file readers.
QString Text(pugi::xml_attribute attribute);
void SetText(pugi::xml_node node, const char *name, const QString &value);
bool ReadInt(pugi::xml_node node, const char *name, int &value, QString &error,
             int defaultValue = 0);
// An int in the model's unit, clamped to `range`.
bool ReadLength(pugi::xml_node node, const char *name, int &value, QString &error,
                int defaultValue = 0, TUnitRange range = kModelLengths);
bool ReadDouble(pugi::xml_node node, const char *name, double &value, QString &error,
                double defaultValue = 0);
bool ReadBool(pugi::xml_node node, const char *name, bool &value, QString &error,
              bool defaultValue = false);
bool ReadColor(pugi::xml_node node, const char *name, QColor &value, QString &error);
void SetColor(pugi::xml_node node, const char *name, const QColor &color);
// Model colours by name ("windowText", "#ff102030"); an attribute in the older form, a
// colour value, reads as that value. No colour is no attribute.
bool ReadColor(pugi::xml_node node, const char *name, TRVColor &value, QString &error);
void SetColor(pugi::xml_node node, const char *name, const TRVColor &color);
