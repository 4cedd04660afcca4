/* `quvan`, the program a person starts: it holds SIGTERM and SIGINT back and becomes the app
 * (`quvan-app` beside it, the same process). Loading the sixty shared libraries the app starts with takes
 * milliseconds before any code of ours can run, and a quit signal in that time would end the
 * process by its default action, without saving the settings. Held back (the signal mask outlives
 * exec), such a signal waits until the app has armed its quit path (kit::Application::armQuitSignals)
 * and lets them through: it then quits the normal way. Linked statically, this program's own
 * window before the mask is set is a few microseconds. */
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    sigprocmask(SIG_BLOCK, &quit, NULL);
    (void)argc;

    static const char app[] = "quvan-app";
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - sizeof app);
    if (n <= 0 || (size_t)n >= sizeof path - sizeof app) {
        fprintf(stderr, "quvan: cannot find its own folder: %s\n", n <= 0 ? strerror(errno) : "path too long");
        return 127;
    }
    path[n] = '\0';
    char* slash = strrchr(path, '/');
    if (!slash) {
        fprintf(stderr, "quvan: cannot find its own folder\n");
        return 127;
    }
    memcpy(slash + 1, app, sizeof app);
    execv(path, argv);
    fprintf(stderr, "quvan: cannot start %s: %s\n", path, strerror(errno));
    return 127;
}
