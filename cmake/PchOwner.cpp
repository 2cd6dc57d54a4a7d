// Compiled only for the precompiled header it owns (lunvex_pch_finish).
