"""Reads a float TIFF with fabio, masks its pixels that hold no finite number, integrates the
rest with pyFAI and prints the number of masked pixels, then the fitted ring positions.

Arguments: image.tif X0 Y0 Lo pX pY Phi Beta begin step N ring1 [ring2 ...]
The finite values are taken as Kestrin's float TIFF law takes them (clamped to -100 ..
65435 and truncated towards zero after the offset of 100); the geometry, the bins and the
profile's scale are those of pyfai_ring_positions.py.
"""
import sys

import fabio
import numpy
from pyFAI.azimuthalIntegrator import AzimuthalIntegrator
from pyFAI.detectors import Detector
from ring_fit import print_ring_positions


def main(argv):
    raw = fabio.open(argv[1]).data.astype(numpy.float64)
    X0, Y0, Lo, pX, pY, Phi, Beta, begin, step = map(float, argv[2:11])
    N = int(argv[11])
    rings = [float(a) for a in argv[12:]]
    mask = ~numpy.isfinite(raw)
    img = numpy.where(mask, 0.0, numpy.trunc(numpy.clip(numpy.nan_to_num(raw), -100, 65435) + 100) - 100)
    H, W = img.shape
    det = Detector(pixel1=pY * 1e-3, pixel2=pX * 1e-3, max_shape=(H, W))
    ai = AzimuthalIntegrator(detector=det)
    ai.setFit2D(directDist=Lo, centerX=X0 + 0.5, centerY=Y0 + 0.5, tilt=Phi,
                tiltPlanRotation=-Beta, pixelX=pX * 1000, pixelY=pY * 1000)
    res = ai.integrate1d(img, N, unit="2th_deg", mask=mask,
                         radial_range=(begin - step / 2, begin + (N - 0.5) * step),
                         correctSolidAngle=False, polarization_factor=None, method="full")
    tth = numpy.asarray(res.radial)
    prof = 10 * numpy.asarray(res.intensity) / numpy.cos(numpy.radians(tth)) ** 3
    print(int(mask.sum()))
    print_ring_positions(tth, prof, rings, begin, step)


if __name__ == "__main__":
    main(sys.argv)
