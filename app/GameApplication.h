#pragma once
// The application object: the start sequence, the first-run defaults and the background and
// foreground callbacks.

#include <string>
#include <vector>

#include "engine/director.h"

class GameApplication : public eng::Application {
public:
    GameApplication();
    ~GameApplication() override;

    /// The start sequence; returns true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop; nothing else is saved or paused.
    void applicationDidEnterBackground() override;
    /// Starts the frame loop again.
    void applicationWillEnterForeground() override;
    /// r, g, b, a, depth, stencil = 8, 8, 8, 8, 24, 8.
    void initGLContextAttrs() override;

    /// Writes the first-run set once per store (guarded by "user_default_created_key").
    void setAutoRecord();

    /// The 51 search folders in their order ("sound" twice).
    static const std::vector<std::string>& searchFolders();
    /// Creates the single application object unless one exists.
    static GameApplication* ensureInstance();
};
