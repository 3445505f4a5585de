#include "fit/model_fit.h"

FitResult FitModel(const ModelState& model, const FitRequest& request) {
  FitResult r;
  r.points = static_cast<int>(request.x.size());
  r.parameterCount = model.ParameterCount;
  r.parameters = model.ParameterTable;
  r.outcome = FitOutcome::NoConvergence;
  return r;
}

FitRequest RangeRequest(const SpectrumData& s, int first, int last) {
  FitRequest q;
  for (int i = 1; i <= s.PointCount; ++i) {
    if (s.XData[i] >= first && s.XData[i] <= last) {
      q.x.push_back(s.XData[i]);
      q.y.push_back(s.YData[i]);
    }
  }
  return q;
}
