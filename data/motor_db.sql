-- The motor database shipped with KORVELTA: standard three-phase squirrel-cage
-- induction motors, 400 V 50 Hz, 2-, 4- and 6-pole, 0.37 kW to 90 kW, rated
-- data as typical catalogue figures of efficiency class IE3 (rated
-- efficiency the nominal IE3 value, current from power, efficiency and power
-- factor), no-load data (measured at rated voltage and frequency) where known.
--
-- The build turns this script into MOTORDATABASE/MOTOR_DB.MDB beside the
-- executable. Units of the table: Pmech and Po in kW, Tth in minutes, M in
-- N*m and eta as a fraction, both rounded to two decimals; U, Uo in V;
-- I, Io in A; f, fo in Hz; n in 1/min; Rs in Ohm; Masse in kg.
-- Schaltungsart "Y" (star) or "D" (delta), I_CL the thermal class, Mreib
-- Yes/No (-1/0): the model's friction torque is taken as zero.
--
-- Columns in record order; the machine page shows them in this order.

CREATE TABLE "Motor" (
  "set_ID" INTEGER PRIMARY KEY,
  "Hersteller" TEXT COLLATE NOCASE CHECK (length("Hersteller") <= 255),
  "Polpaarzahl" INTEGER,
  "Pmech" REAL,
  "U" REAL,
  "M" REAL,
  "n" REAL,
  "I" REAL,
  "f" REAL,
  "cosphi" REAL,
  "eta" REAL,
  "Po" REAL,
  "Uo" REAL,
  "Io" REAL,
  "fo" REAL,
  "Schaltungsart" TEXT COLLATE NOCASE CHECK (length("Schaltungsart") <= 255),
  "Rs" REAL,
  "Mkipp_Mn" REAL,
  "Tth" REAL,
  "I_CL" TEXT COLLATE NOCASE CHECK (length("I_CL") <= 255),
  "Masse" REAL,
  "Mreib" BOOLEAN
);

-- set_ID, Hersteller, Polpaarzahl, Pmech, U, M, n, I, f, cosphi, eta,
-- Po, Uo, Io, fo, Schaltungsart, Rs, Mkipp_Mn, Tth, I_CL, Masse, Mreib

-- 2-pole machines (synchronous speed 3000/min)
INSERT INTO "Motor" VALUES (1, 'Normmotor 2-polig 0,37 kW IE3', 1, 0.37, 400, 1.26, 2810, 0.91, 50, 0.79, 0.74, NULL, NULL, NULL, NULL, 'Y', NULL, 2.9, NULL, 'F', 5, 0);
INSERT INTO "Motor" VALUES (2, 'Normmotor 2-polig 0,75 kW IE3', 1, 0.75, 400, 2.52, 2840, 1.63, 50, 0.82, 0.81, NULL, NULL, NULL, NULL, 'Y', NULL, 2.9, NULL, 'F', 9, 0);
INSERT INTO "Motor" VALUES (3, 'Normmotor 2-polig 1,5 kW IE3', 1, 1.5, 400, 4.99, 2870, 3.06, 50, 0.84, 0.84, NULL, NULL, NULL, NULL, 'Y', NULL, 2.9, NULL, 'F', 14, 0);
INSERT INTO "Motor" VALUES (4, 'Normmotor 2-polig 2,2 kW IE3', 1, 2.2, 400, 7.29, 2880, 4.35, 50, 0.85, 0.86, NULL, NULL, NULL, NULL, 'Y', NULL, 2.9, NULL, 'F', 17, 0);
INSERT INTO "Motor" VALUES (5, 'Normmotor 2-polig 4 kW IE3', 1, 4, 400, 13.17, 2900, 7.53, 50, 0.87, 0.88, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 27, 0);
INSERT INTO "Motor" VALUES (6, 'Normmotor 2-polig 5,5 kW IE3', 1, 5.5, 400, 18.02, 2915, 10.23, 50, 0.87, 0.89, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 38, 0);
INSERT INTO "Motor" VALUES (7, 'Normmotor 2-polig 7,5 kW IE3', 1, 7.5, 400, 24.53, 2920, 13.65, 50, 0.88, 0.90, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 47, 0);
INSERT INTO "Motor" VALUES (8, 'Normmotor 2-polig 11 kW IE3', 1, 11, 400, 35.79, 2935, 19.78, 50, 0.88, 0.91, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 72, 0);
INSERT INTO "Motor" VALUES (9, 'Normmotor 2-polig 15 kW IE3', 1, 15, 400, 48.72, 2940, 26.47, 50, 0.89, 0.92, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 90, 0);
INSERT INTO "Motor" VALUES (10, 'Normmotor 2-polig 22 kW IE3', 1, 22, 400, 71.22, 2950, 38.49, 50, 0.89, 0.93, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 153, 0);
INSERT INTO "Motor" VALUES (11, 'Normmotor 2-polig 30 kW IE3', 1, 30, 400, 96.78, 2960, 52.15, 50, 0.89, 0.93, NULL, NULL, NULL, NULL, 'D', NULL, 2.9, NULL, 'F', 207, 0);
INSERT INTO "Motor" VALUES (12, 'Normmotor 2-polig 45 kW IE3', 1, 45, 400, 144.69, 2970, 76.78, 50, 0.90, 0.94, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 279, 0);
INSERT INTO "Motor" VALUES (13, 'Normmotor 2-polig 55 kW IE3', 1, 55, 400, 176.54, 2975, 93.54, 50, 0.90, 0.94, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 342, 0);
INSERT INTO "Motor" VALUES (14, 'Normmotor 2-polig 75 kW IE3', 1, 75, 400, 240.74, 2975, 127.01, 50, 0.90, 0.95, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 432, 0);
INSERT INTO "Motor" VALUES (15, 'Normmotor 2-polig 90 kW IE3', 1, 90, 400, 288.40, 2980, 151.93, 50, 0.90, 0.95, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 504, 0);

-- 4-pole machines (synchronous speed 1500/min)
INSERT INTO "Motor" VALUES (16, 'Normmotor 4-polig 0,37 kW IE3', 2, 0.37, 400, 2.55, 1385, 0.99, 50, 0.70, 0.77, NULL, NULL, NULL, NULL, 'Y', NULL, 2.7, NULL, 'F', 6, 0);
INSERT INTO "Motor" VALUES (17, 'Normmotor 4-polig 0,55 kW IE3', 2, 0.55, 400, 3.75, 1400, 1.36, 50, 0.72, 0.81, NULL, NULL, NULL, NULL, 'Y', NULL, 2.7, NULL, 'F', 7, 0);
INSERT INTO "Motor" VALUES (18, 'Normmotor 4-polig 0,75 kW IE3', 2, 0.75, 400, 5.06, 1415, 1.77, 50, 0.74, 0.83, 0.062, 400, 1.45, 50, 'Y', 10.800, 2.7, NULL, 'F', 10, 0);
INSERT INTO "Motor" VALUES (19, 'Normmotor 4-polig 1,1 kW IE3', 2, 1.1, 400, 7.37, 1425, 2.45, 50, 0.77, 0.84, NULL, NULL, NULL, NULL, 'Y', NULL, 2.7, NULL, 'F', 12, 0);
INSERT INTO "Motor" VALUES (20, 'Normmotor 4-polig 1,5 kW IE3', 2, 1.5, 400, 9.98, 1435, 3.21, 50, 0.79, 0.85, 0.098, 400, 2.30, 50, 'Y', 4.600, 2.7, NULL, 'F', 15, 0);
INSERT INTO "Motor" VALUES (21, 'Normmotor 4-polig 2,2 kW IE3', 2, 2.2, 400, 14.59, 1440, 4.58, 50, 0.80, 0.87, 0.125, 400, 3.00, 50, 'Y', NULL, 2.7, NULL, 'F', 19, 0);
INSERT INTO "Motor" VALUES (22, 'Normmotor 4-polig 3 kW IE3', 2, 3, 400, 19.83, 1445, 6.10, 50, 0.81, 0.88, NULL, NULL, NULL, NULL, 'Y', NULL, 2.7, NULL, 'F', 24, 0);
INSERT INTO "Motor" VALUES (23, 'Normmotor 4-polig 4 kW IE3', 2, 4, 400, 26.34, 1450, 7.95, 50, 0.82, 0.89, 0.180, 400, 4.20, 50, 'D', 1.450, 2.7, NULL, 'F', 30, 0);
INSERT INTO "Motor" VALUES (24, 'Normmotor 4-polig 5,5 kW IE3', 2, 5.5, 400, 36.10, 1455, 10.67, 50, 0.83, 0.90, 0.230, 400, 5.40, 50, 'D', NULL, 2.7, NULL, 'F', 42, 0);
INSERT INTO "Motor" VALUES (25, 'Normmotor 4-polig 7,5 kW IE3', 2, 7.5, 400, 49.05, 1460, 14.43, 50, 0.83, 0.90, 0.290, 400, 6.60, 50, 'D', 0.620, 2.7, NULL, 'F', 52, 0);
INSERT INTO "Motor" VALUES (26, 'Normmotor 4-polig 11 kW IE3', 2, 11, 400, 71.70, 1465, 20.68, 50, 0.84, 0.91, 0.400, 400, 8.90, 50, 'D', NULL, 2.7, NULL, 'F', 80, 0);
INSERT INTO "Motor" VALUES (27, 'Normmotor 4-polig 15 kW IE3', 2, 15, 400, 97.44, 1470, 27.66, 50, 0.85, 0.92, 0.480, 400, 11.50, 50, 'D', 0.260, 2.7, NULL, 'F', 100, 0);
INSERT INTO "Motor" VALUES (28, 'Normmotor 4-polig 18,5 kW IE3', 2, 18.5, 400, 120.18, 1470, 33.93, 50, 0.85, 0.93, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 150, 0);
INSERT INTO "Motor" VALUES (29, 'Normmotor 4-polig 22 kW IE3', 2, 22, 400, 142.43, 1475, 39.70, 50, 0.86, 0.93, 0.650, 400, 15.80, 50, 'D', NULL, 2.7, NULL, 'F', 170, 0);
INSERT INTO "Motor" VALUES (30, 'Normmotor 4-polig 30 kW IE3', 2, 30, 400, 194.22, 1475, 53.79, 50, 0.86, 0.94, 0.820, 400, 19.50, 50, 'D', NULL, 2.7, NULL, 'F', 230, 0);
INSERT INTO "Motor" VALUES (31, 'Normmotor 4-polig 37 kW IE3', 2, 37, 400, 238.73, 1480, 66.13, 50, 0.86, 0.94, NULL, NULL, NULL, NULL, 'D', NULL, 2.7, NULL, 'F', 270, 0);
INSERT INTO "Motor" VALUES (32, 'Normmotor 4-polig 45 kW IE3', 2, 45, 400, 290.35, 1480, 80.18, 50, 0.86, 0.94, 1.100, 400, 27.00, 50, 'D', NULL, 2.5, NULL, 'F', 310, 0);
INSERT INTO "Motor" VALUES (33, 'Normmotor 4-polig 55 kW IE3', 2, 55, 400, 353.68, 1485, 96.46, 50, 0.87, 0.95, 1.280, 400, 31.00, 50, 'D', NULL, 2.5, NULL, 'F', 380, 0);
INSERT INTO "Motor" VALUES (34, 'Normmotor 4-polig 75 kW IE3', 2, 75, 400, 482.29, 1485, 130.98, 50, 0.87, 0.95, NULL, NULL, NULL, NULL, 'D', NULL, 2.5, NULL, 'F', 480, 0);
INSERT INTO "Motor" VALUES (35, 'Normmotor 4-polig 90 kW IE3', 2, 90, 400, 578.75, 1485, 156.84, 50, 0.87, 0.95, 1.850, 400, 45.00, 50, 'D', NULL, 2.5, NULL, 'F', 560, 0);

-- 6-pole machines (synchronous speed 1000/min)
INSERT INTO "Motor" VALUES (36, 'Normmotor 6-polig 0,37 kW IE3', 3, 0.37, 400, 3.90, 905, 1.10, 50, 0.66, 0.74, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 8, 0);
INSERT INTO "Motor" VALUES (37, 'Normmotor 6-polig 0,75 kW IE3', 3, 0.75, 400, 7.74, 925, 1.96, 50, 0.70, 0.79, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 12, 0);
INSERT INTO "Motor" VALUES (38, 'Normmotor 6-polig 1,1 kW IE3', 3, 1.1, 400, 11.29, 930, 2.72, 50, 0.72, 0.81, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 15, 0);
INSERT INTO "Motor" VALUES (39, 'Normmotor 6-polig 1,5 kW IE3', 3, 1.5, 400, 15.24, 940, 3.55, 50, 0.74, 0.82, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 19, 0);
INSERT INTO "Motor" VALUES (40, 'Normmotor 6-polig 2,2 kW IE3', 3, 2.2, 400, 22.23, 945, 5.02, 50, 0.75, 0.84, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 24, 0);
INSERT INTO "Motor" VALUES (41, 'Normmotor 6-polig 3 kW IE3', 3, 3, 400, 30.00, 955, 6.66, 50, 0.76, 0.86, NULL, NULL, NULL, NULL, 'Y', NULL, 2.4, NULL, 'F', 30, 0);
INSERT INTO "Motor" VALUES (42, 'Normmotor 6-polig 4 kW IE3', 3, 4, 400, 39.79, 960, 8.53, 50, 0.78, 0.87, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 38, 0);
INSERT INTO "Motor" VALUES (43, 'Normmotor 6-polig 5,5 kW IE3', 3, 5.5, 400, 54.43, 965, 11.42, 50, 0.79, 0.88, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 52, 0);
INSERT INTO "Motor" VALUES (44, 'Normmotor 6-polig 7,5 kW IE3', 3, 7.5, 400, 73.83, 970, 15.19, 50, 0.80, 0.89, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 65, 0);
INSERT INTO "Motor" VALUES (45, 'Normmotor 6-polig 11 kW IE3', 3, 11, 400, 107.74, 975, 21.71, 50, 0.81, 0.90, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 100, 0);
INSERT INTO "Motor" VALUES (46, 'Normmotor 6-polig 15 kW IE3', 3, 15, 400, 146.91, 975, 28.95, 50, 0.82, 0.91, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 125, 0);
INSERT INTO "Motor" VALUES (47, 'Normmotor 6-polig 22 kW IE3', 3, 22, 400, 214.37, 980, 41.49, 50, 0.83, 0.92, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 212, 0);
INSERT INTO "Motor" VALUES (48, 'Normmotor 6-polig 30 kW IE3', 3, 30, 400, 290.84, 985, 55.49, 50, 0.84, 0.93, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 288, 0);
INSERT INTO "Motor" VALUES (49, 'Normmotor 6-polig 37 kW IE3', 3, 37, 400, 358.70, 985, 68.14, 50, 0.84, 0.93, NULL, NULL, NULL, NULL, 'D', NULL, 2.4, NULL, 'F', 338, 0);
INSERT INTO "Motor" VALUES (50, 'Normmotor 6-polig 55 kW IE3', 3, 55, 400, 531.59, 988, 99.25, 50, 0.85, 0.94, NULL, NULL, NULL, NULL, 'D', NULL, 2.2, NULL, 'F', 475, 0);
INSERT INTO "Motor" VALUES (51, 'Normmotor 6-polig 75 kW IE3', 3, 75, 400, 723.43, 990, 134.63, 50, 0.85, 0.95, NULL, NULL, NULL, NULL, 'D', NULL, 2.2, NULL, 'F', 600, 0);
