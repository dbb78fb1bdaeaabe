/*
 * Passes a scene's score report on to the kept controller, which is looked up at each call instead
 * of being held.
 */
#include "services/ScoreReportRelay.h"

#include "services/GameCenterController.h"

namespace cd {

void ScoreReportRelay::describe(ClassBuilder<ScoreReportRelay>& c) { c.operation("ReportScore", &ScoreReportRelay::ReportScore); }

void ScoreReportRelay::ReportScore()
{
    if (GameCenterController* kept = GameCenterController::instance(world())) kept->ReportScore();
}

} // namespace cd
