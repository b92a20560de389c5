// Feet and metres: the conversion factors the designer's texts, rules and part counts share.

/** Feet in a metre. */
export const M_TO_FT = 3.28084;
/** Metres in a foot (the international foot). */
export const FT_TO_M = 0.3048;
/** Square feet in a square metre. */
export const M2_TO_FT2 = 10.7639;
