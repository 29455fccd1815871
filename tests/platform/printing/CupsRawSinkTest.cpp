/*
 * Checks how raw printing through CUPS fails when no scheduler answers. The fixture points
 * CUPS_SERVER at a local port with no listener before each test body runs, so the outcome does not
 * depend on a print service on the machine. One test asks for the destinations, the other takes a
 * job through open, write and close.
 */
#include "platform/printing/CupsRawSink.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port on 127.0.0.1 that nothing listens on: bound once to learn a free number, then closed.
int ClosedLocalPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port at bind; getsockname then reads back which one it
    // chose.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
        || getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        if (fd >= 0) {
            close(fd);
        }
        // Zero is never a bound port, so it serves as the failure value that SetUp checks.
        return 0;
    }
    close(fd);
    return ntohs(address.sin_port);
}

// Every case runs in its own process, so the scheduler address is read fresh from here.
class NoScheduler : public testing::Test
{
protected:
    void SetUp() override
    {
        const int port = ClosedLocalPort();
        // A fatal failure in SetUp makes GoogleTest skip the test body.
        ASSERT_NE(port, 0);
        // The last argument makes setenv replace a CUPS_SERVER inherited from the environment.
        setenv("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(port).toLatin1().constData(), 1);
    }
};

} // namespace

TEST_F(NoScheduler, DestinationsAreEmptyWithTheReason)
{
    TRawPrintError error = rpeNone;
    QString reason;
    EXPECT_TRUE(CupsDestinations(&error, &reason).isEmpty());
    EXPECT_EQ(error, rpeNoPrintService);
    EXPECT_TRUE(reason.contains(QStringLiteral("127.0.0.1"))) << reason.toStdString();
}

TEST_F(NoScheduler, JobFailsAtOpenAndRefusesWrites)
{
    TCupsRawSink sink;
    EXPECT_FALSE(sink.Open(QStringLiteral("Embosser"), QStringLiteral("Letter")));
    EXPECT_EQ(sink.ErrorCode(), rpeNoPrintService);
    EXPECT_FALSE(sink.Error().isEmpty());

    // After a failed open, later calls fail too, and each sets the code of its own stage: the code
    // moves from rpeNoPrintService to rpeWriteFailed and then to rpeFinishFailed.
    EXPECT_FALSE(sink.Write("abc"));
    EXPECT_EQ(sink.ErrorCode(), rpeWriteFailed);
    EXPECT_FALSE(sink.Close());
    EXPECT_EQ(sink.ErrorCode(), rpeFinishFailed);
}
