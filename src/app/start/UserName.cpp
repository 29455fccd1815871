#include "app/start/UserName.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMaxUserName = 256;

} // namespace

QString GetWindowsUserName()
{
    QString name;
    passwd entry{};
    passwd *found = nullptr;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        name = QString::fromLocal8Bit(found->pw_name);
    }
    // A user that the password database does not list (some containers) still has a name.
    if (name.isEmpty()) {
        name = qEnvironmentVariable("USER");
    }
    if (name.isEmpty()) {
        name = qEnvironmentVariable("LOGNAME");
    }
    return name.left(kMaxUserName);
}
