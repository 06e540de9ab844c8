// Heliocentric theory of the planets: mean elements of date (epoch 1900.0)
// with the principal perturbations of the giant planets, after Meeus's
// Astronomical Formulae for Calculators; Mars and Saturn from VSOP87D series,
// which those elements miss by up to 2.5' and 3.1'; Pluto from the leading
// periodic terms of Meeus's Astronomical Algorithms, chapter 37.
#pragma once

#include "ephemeris/bodies.h"

// Arguments of the giant-planet perturbations, radians (v a plain number),
// left by GiantPlanetPerturbations for OuterPlanetCorrections.
struct PerturbationArguments {
  double v = 0, P = 0, Q = 0, S = 0, V = 0, zeta = 0, eta = 0, X = 0, H = 0;
};

// Mean elements of date for bodies 2..9: L mean longitude, i inclination,
// omega argument of perihelion, Omega ascending node (degrees), a (AU), e.
// T in Julian centuries of TT from 1900 January 0.5. Other bodies: nothing
// is written.
void PlanetMeanElements(BodyId body, double T, double* L, double* a, double* e, double* i,
                        double* omega, double* Omega);

// Corrects L, M (degrees), a (AU) and e in place for bodies 5..8 and fills
// `args`; any other body is left as it is. T as above.
void GiantPlanetPerturbations(BodyId body, double T, double* L, double* a, double* e,
                              double* M, PerturbationArguments* args);

// Corrections to Uranus's and Neptune's heliocentric longitude (degrees) and
// radius vector (AU) after Kepler's equation; 0 for other bodies.
void OuterPlanetCorrections(BodyId body, const PerturbationArguments& args, double* dl,
                            double* dr);

// Heliocentric ecliptic longitude and latitude (radians, mean ecliptic and
// equinox of date) and distance from the Sun (AU) of Mars or Saturn from
// their VSOP87D series, within about 1.5" from 1800 to 2200; T in Julian
// centuries of TT from J2000.0. False, with nothing written, for any other
// body.
bool PlanetSeriesPosition(BodyId body, double T, double* l, double* b, double* r);

// Jupiter's place from its VSOP87D series, likewise (within about 1" from
// 1800 to 2200). The body places keep Jupiter's mean elements; this serves
// the Galilean satellites, whose phenomena need Jupiter's direction to an
// arcsecond.
void JupiterSeriesPosition(double T, double* l, double* b, double* r);

// Pluto's heliocentric ecliptic longitude and latitude (radians, J2000.0
// ecliptic and equinox) and distance from the Sun (AU); T in Julian
// centuries of TT from J2000.0.
void PlutoPosition(double T, double* l, double* b, double* r);
