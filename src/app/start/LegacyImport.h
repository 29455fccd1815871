#pragma once

#include <QString>

// The one-time import of the settings files of earlier versions (INI files) into this
// version's XML files, and the version step of the user's music profile. Each import first
// moves its INI file out of the way under a free ".bak" name and reads it from there, so
// it runs at most once even when the target cannot be written. Values are written where this
// version's loaders read them; names that are no XML names are escaped.

// "0" gives "False"; every other text, the empty one included, "True".
QString IniFlagToBoolText(const QString &text);

// `file` followed by ".bak" when no file has that name, else ".1.bak", ".2.bak" and so on.
QString FreeBackupName(const QString &file);

// The legacy settings "tvb.ini" into the settings file; `userName` names the music profile.
// False when nothing was imported (the INI could not be moved, or the target not loaded).
bool MigrateIniConfig(const QString &iniFile, const QString &settingsFile, const QString &userName);
// The legacy equation favourites "Math.ini" into the favourites file.
bool MigrateMathIni(const QString &iniFile, const QString &favouritesFile);
// A legacy music profile "<user>.prf" into the user's music profile.
bool MigrateMusicPrf(const QString &prfFile, const QString &profileFile);

// The music profile's version below which the profile is brought up to date.
inline constexpr QLatin1String kMusicProfileVersion("2411");
// Brings the profile to kMusicProfileVersion: its version and its sign order. A missing or
// unwritable profile is left alone; false then, and nothing else happens.
bool UpgradeMusicProfile(const QString &profileFile);
