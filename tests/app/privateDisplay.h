#ifndef TESSALINE_PRIVATE_DISPLAY_H
#define TESSALINE_PRIVATE_DISPLAY_H

// Window tests that count repaints or read the screen need an X server that no other
// test's windows share: a window mapped over them by a test running beside them would
// cause paints of its own or cover what is read.

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// An X server of the test's own for as long as it lives; DISPLAY names it. Without one
// (no Xvfb at hand) the test keeps the display it was given.
class TPrivateDisplay {
public:
    TPrivateDisplay() {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        const pid_t test = getpid();
        server = fork();
        if (server == 0) {
            close(channel[0]);
            // The server ends with the test however the test ends, a crash included. A test
            // that died before the request took hold has left the child an orphan already.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != test)
                _exit(1);
            const std::string fd = std::to_string(channel[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        char c = 0;
        while (server > 0 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (!number.empty())
            setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~TPrivateDisplay() {
        if (server <= 0)
            return;
        kill(server, SIGTERM);
        waitpid(server, nullptr, 0);
    }
    TPrivateDisplay(const TPrivateDisplay&) = delete;
    TPrivateDisplay& operator=(const TPrivateDisplay&) = delete;

private:
    pid_t server = -1;
};

#endif
