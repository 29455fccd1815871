#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "settings/XMLConfig.h"

bool FuzzXmlStore(const QByteArray &file)
{
    TXMLConfig store;
    if (!store.LoadFromFile(AsFile(file, QStringLiteral("input.xml")))) {
        return !store.Error().isEmpty();
    }
    // Lookups walk whatever tree the file made.
    store.GetValue(QStringLiteral("General/Version"), QString());
    store.FindNode(QStringLiteral("a/b/c"));
    return true;
}
