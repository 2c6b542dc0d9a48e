#pragma once
// Program-wide variables of the project set-up and measurement.
struct MeasurementVars {};
