# The game surface in a window picture from xwd: the bottom 800 x 600 of the window, below the
# menu bar. surface(data) gives (rgb, digest): rgb(x, y) the colour at a point of the surface,
# digest a hash of the whole picture (it tells whether the picture still changes); None when the
# picture is not a 32-bit one of at least 800 x 600.
import hashlib
import struct


def surface(data):
    if len(data) < 100:
        return None
    h = struct.unpack(">25I", data[:100])
    size, width, height, order, bpl, ncolors = h[0], h[4], h[5], h[7], h[12], h[19]
    if h[11] != 32 or width < 800 or height < 600:
        return None
    start = size + ncolors * 12
    top = height - 600

    def rgb(x, y):
        p = start + (top + y) * bpl + x * 4
        v = int.from_bytes(data[p:p + 4], "little" if order == 0 else "big")
        return (v >> 16) & 255, (v >> 8) & 255, v & 255

    return rgb, hashlib.sha1(data[start:]).hexdigest()


# The sample's first message: the sky of the opening picture at the top of the surface and at
# least min_white white points, every step-th, in the message window's text rows.
def first_message_shown(rgb, step, min_white):
    sky = rgb(400, 0) == (0x46, 0x82, 0xD2)
    text = sum(1 for y in range(470, 600, step) for x in range(0, 800, step) if min(rgb(x, y)) >= 240)
    return sky and text >= min_white
