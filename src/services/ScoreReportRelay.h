#pragma once

#include "platform/engine/Component.h"
#include "platform/scene/ClassInfo.h"

namespace cd {

// Lets a scene's buttons and animation events reach the kept GameCenterController, which
// lives on an object of the launch scene. A scene started on its own (a test, --scene)
// has no controller; then ReportScore does nothing.
class ScoreReportRelay : public Component {
public:
    void ReportScore();

    static void describe(ClassBuilder<ScoreReportRelay>& c);
};

} // namespace cd
