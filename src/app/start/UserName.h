#pragma once

#include <QString>

// The login name of the user running the program (at most 256 characters); it names the
// user's music profile. Empty only when the system knows no name for the user.
QString GetWindowsUserName();
