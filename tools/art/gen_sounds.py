#!/usr/bin/env python3
"""Synthesises every sound clip of Pondara as 16-bit mono WAV, 22050 Hz, into data/Sounds/.

Standard library only. Each clip is built from a few voices (plinks, bubbles, chimes, filtered
noise) with soft envelopes, then normalised to a peak of -1 dBFS so nothing clips. The music loop
is rendered into a circular buffer, so the tails of the last notes wrap onto the start and the
loop is seamless.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, '..', '..', 'data', 'Sounds'))
PEAK = 10 ** (-1 / 20.0)
TAU = 2 * math.pi


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def add(dst, src, at=0.0, gain=1.0, wrap=False):
    o = int(at * RATE)
    n = len(dst)
    for i, v in enumerate(src):
        k = o + i
        if wrap:
            k %= n
        elif k >= n:
            break
        dst[k] += v * gain


def env(n, attack, release, curve=4.0):
    """Attack then exponential-ish decay over n samples."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            e = i / a
        else:
            t = (i - a) / max(1, n - a)
            e = (1 - t) ** curve
        out.append(e)
    r = max(1, int(release * RATE))
    for i in range(min(r, n)):
        out[n - 1 - i] *= i / r
    return out


def tone(freq, dur, wave_='sine', f_end=None, attack=0.005, curve=3.0, vib=0.0, vib_rate=6.0, partials=None):
    n = int(dur * RATE)
    e = env(n, attack, 0.01, curve)
    out = []
    ph = 0.0
    f_end = f_end or freq
    for i in range(n):
        t = i / n
        fr = freq * (f_end / freq) ** t
        if vib:
            fr *= 1 + vib * math.sin(TAU * vib_rate * i / RATE)
        ph += TAU * fr / RATE
        if partials:
            v = sum(a * math.sin(ph * m) for m, a in partials)
        elif wave_ == 'sine':
            v = math.sin(ph)
        elif wave_ == 'tri':
            x = (ph / TAU) % 1.0
            v = 4 * abs(x - 0.5) - 1
        elif wave_ == 'square':
            v = 0.6 if math.sin(ph) > 0 else -0.6
        else:
            v = math.sin(ph)
        out.append(v * e[i])
    return out


def bell(freq, dur, bright=1.0):
    """A chime: inharmonic partials that die away at their own rates."""
    n = int(dur * RATE)
    parts = [(1.0, 1.0, 1.0), (2.0, 0.5 * bright, 1.8), (2.76, 0.35 * bright, 2.6), (5.4, 0.18 * bright, 4.0)]
    out = [0.0] * n
    for ratio, amp, speed in parts:
        w = TAU * freq * ratio / RATE
        for i in range(n):
            out[i] += amp * math.sin(w * i) * math.exp(-speed * 4.0 * i / n)
    a = int(0.003 * RATE)
    for i in range(min(a, n)):
        out[i] *= i / a
    return out


def pluck(freq, dur):
    """A soft marimba-like note."""
    return tone(freq, dur, partials=[(1, 1.0), (4, 0.18), (10, 0.04)], attack=0.004, curve=5.0)


def bubble(f0, dur=0.09, rise=2.2):
    """A bubble pop: a quick upward chirp that fades."""
    return tone(f0, dur, f_end=f0 * rise, attack=0.004, curve=2.5)


def noise(dur, seed, lp_from=0.2, lp_to=0.2, hp=0.0, attack=0.01, curve=2.0):
    """Filtered white noise with a moving low-pass (coefficients 0..1)."""
    rnd = random.Random(seed)
    n = int(dur * RATE)
    e = env(n, attack, 0.01, curve)
    out = []
    lp = 0.0
    prev = 0.0
    for i in range(n):
        t = i / n
        k = lp_from + (lp_to - lp_from) * t
        x = rnd.uniform(-1, 1)
        lp += k * (x - lp)
        v = lp
        if hp:
            v, prev = v - prev * hp, v
        out.append(v * e[i])
    return out


def note_hz(name):
    names = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
    base = names[name[0]]
    rest = name[1:]
    if rest.startswith('#'):
        base += 1
        rest = rest[1:]
    elif rest.startswith('b'):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    midi = 12 * (octave + 1) + base
    return 440.0 * 2 ** ((midi - 69) / 12.0)


def arpeggio(notes, step, dur, voice=pluck, gain=1.0):
    total = step * (len(notes) - 1) + dur + 0.05
    b = buf(total)
    for k, nm in enumerate(notes):
        add(b, voice(note_hz(nm), dur), k * step, gain)
    return b


def normalise(samples):
    peak = max(1e-9, max(abs(v) for v in samples))
    g = PEAK / peak
    out = [v * g for v in samples]
    # a few milliseconds of fade at both ends keep clips from clicking
    f = min(len(out) // 4, int(0.004 * RATE))
    for i in range(f):
        out[i] *= i / f
        out[-1 - i] *= i / f
    return out


def save(name, samples, norm=True):
    os.makedirs(OUT, exist_ok=True)
    if norm:
        samples = normalise(samples)
    with wave.open(os.path.join(OUT, name + '.wav'), 'wb') as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))


# ---- the clips ---------------------------------------------------------------------------------

def clips():
    c = {}
    # swaps: a soft whoosh, up for a swap and down for a swap back
    b = noise(0.22, 1, 0.05, 0.35, attack=0.06, curve=2.5)
    add(b, tone(520, 0.18, f_end=760, attack=0.03), 0.02, 0.25)
    c['swap'] = b
    b = noise(0.26, 2, 0.3, 0.05, attack=0.05, curve=2.5)
    add(b, tone(700, 0.22, f_end=420, attack=0.03), 0.02, 0.25)
    c['swapBack'] = b
    # a fish popping: three little bubbles
    b = buf(0.2)
    for k, f0 in enumerate((620, 840, 1020)):
        add(b, bubble(f0, 0.07), k * 0.035, 0.8)
    c['cookieCrush'] = b
    # creating specials
    b = arpeggio(['G4', 'C5', 'E5'], 0.05, 0.3)
    add(b, tone(110, 0.35, f_end=80, attack=0.01), 0, 0.4)
    c['bomb'] = b
    c['colRowBreaker'] = arpeggio(['E5', 'G5', 'B5', 'E6'], 0.04, 0.25, gain=0.8)
    b = buf(0.9)
    for k, nm in enumerate(['C5', 'E5', 'G5', 'B5', 'D6', 'G6']):
        add(b, bell(note_hz(nm), 0.6), k * 0.05, 0.5)
    c['rainbow'] = b
    # explosions
    b = noise(0.9, 3, 0.5, 0.02, attack=0.003, curve=3.0)
    add(b, tone(140, 0.8, f_end=38, attack=0.003, curve=2.5), 0, 1.4)
    add(b, tone(70, 0.6, f_end=30, attack=0.003, curve=2.0), 0, 0.8)
    c['bombExplode'] = b
    b = noise(0.5, 4, 0.08, 0.6, attack=0.02, curve=2.0)
    add(b, tone(300, 0.4, f_end=1400, attack=0.01, curve=2.0), 0, 0.35)
    add(b, bell(note_hz('E6'), 0.3), 0.05, 0.25)
    c['colRowBreakerExplode'] = b
    b = buf(1.3)
    for k, nm in enumerate(['G6', 'E6', 'C6', 'G5', 'E5', 'C5', 'G4']):
        add(b, bell(note_hz(nm), 0.7), k * 0.07, 0.4)
    add(b, noise(1.0, 5, 0.02, 0.25, attack=0.2, curve=1.5), 0, 0.5)
    c['rainbowExplode'] = b
    # a piece landing: a tiny soft tock
    b = tone(360, 0.07, f_end=260, attack=0.002, curve=4)
    add(b, noise(0.04, 6, 0.3, 0.1, attack=0.001, curve=4), 0, 0.4)
    c['drop'] = b
    # coins
    b = buf(0.4)
    add(b, bell(note_hz('E6'), 0.25), 0, 0.8)
    add(b, bell(note_hz('C6'), 0.3), 0.08, 0.7)
    c['coinPay'] = b
    b = buf(0.6)
    for k, nm in enumerate(['B5', 'E6', 'G#6']):
        add(b, bell(note_hz(nm), 0.35), k * 0.07, 0.7)
    c['coinAdd'] = b
    c['UIPopupLevelSkipped'] = arpeggio(['C5', 'G5', 'C6'], 0.09, 0.4)
    # obstacles
    b = noise(0.25, 7, 0.6, 0.2, attack=0.003, curve=3)  # sand puff
    add(b, bubble(500, 0.08, 1.6), 0, 0.5)
    c['waffleExplode'] = b
    b = buf(0.35)
    for k, f0 in enumerate((900, 1300, 700)):  # a net snapping: twangs
        add(b, tone(f0, 0.2, f_end=f0 * 0.8, wave_='tri', attack=0.002, curve=5), k * 0.04, 0.5)
    add(b, noise(0.1, 8, 0.7, 0.3, attack=0.001, curve=4), 0, 0.4)
    c['cageExplode'] = b
    b = tone(240, 0.3, f_end=520, attack=0.005, curve=2.0, vib=0.04, vib_rate=18)  # squishy sponge
    add(b, bubble(700, 0.1), 0.12, 0.6)
    c['marshmallowExplode'] = b
    b = noise(0.35, 9, 0.4, 0.05, attack=0.002, curve=3)  # rock crumble
    for k in range(5):
        add(b, tone(180 + k * 40, 0.08, f_end=120, attack=0.001, curve=5), k * 0.05, 0.4)
    c['chocolateExplode'] = b
    b = buf(0.5)  # crystal shatter
    for k, nm in enumerate(['A6', 'E7', 'C#7', 'F#6']):
        add(b, bell(note_hz(nm), 0.3, 1.4), k * 0.03, 0.35)
    add(b, noise(0.2, 10, 0.9, 0.5, hp=0.9, attack=0.001, curve=4), 0, 0.5)
    c['rockCandyExplode'] = b
    b = buf(0.4)  # a crab clicking its claws
    for k in range(3):
        add(b, noise(0.03, 11 + k, 0.9, 0.9, hp=0.95, attack=0.001, curve=6), k * 0.08, 1.0)
        add(b, tone(1800, 0.03, attack=0.001, curve=6), k * 0.08, 0.3)
    c['gingerbreadExplode'] = b
    b = arpeggio(['D5', 'F5', 'A5'], 0.06, 0.2, voice=lambda fr, d: tone(fr, d, wave_='tri', curve=4))
    c['gingerbread'] = b
    c['collectibleExplode'] = arpeggio(['C6', 'G6'], 0.06, 0.3, voice=bell)
    b = buf(0.5)
    add(b, bell(note_hz('A5'), 0.4), 0, 0.7)
    add(b, bell(note_hz('E6'), 0.4), 0.06, 0.6)
    c['collectTarget'] = b
    # touching a fish: each colour its own bubbly note
    for k, nm in enumerate(['C5', 'D5', 'E5', 'G5', 'A5', 'C6'], 1):
        fr = note_hz(nm)
        b = buf(0.3)
        add(b, bubble(fr * 0.7, 0.1, 1.6))
        add(b, pluck(fr, 0.25), 0.02, 0.7)
        c['SoundFish_%d' % k] = b
    # praise
    c['GoodSound'] = arpeggio(['C5', 'E5', 'G5'], 0.08, 0.4)
    c['GreatSound'] = arpeggio(['D5', 'F#5', 'A5', 'D6'], 0.07, 0.4)
    b = arpeggio(['E5', 'G#5', 'B5', 'E6'], 0.07, 0.45)
    add(b, bell(note_hz('E6'), 0.6), 0.3, 0.5)
    c['ExcellentSound'] = b
    b = arpeggio(['C5', 'E5', 'G5', 'C6', 'E6', 'G6'], 0.06, 0.45)
    for k, nm in enumerate(['C6', 'E6', 'G6']):
        add(b, bell(note_hz(nm), 0.8), 0.38, 0.35)
    c['AmazingSound'] = b
    b = buf(1.4)
    for k, nm in enumerate(['C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6', 'E6', 'G6', 'C7']):
        add(b, pluck(note_hz(nm), 0.35), k * 0.08, 0.6)
    add(b, bell(note_hz('C6'), 0.6), 0.8, 0.5)
    c['BonusTime'] = b
    b = buf(0.9)
    add(b, bell(note_hz('G6'), 0.8, 1.2), 0, 0.7)
    add(b, bell(note_hz('C7'), 0.8, 1.2), 0.09, 0.5)
    c['StarOnPlay'] = b
    b = buf(1.5)  # wheel ticks slowing down
    t = 0.0
    gap = 0.04
    while t < 1.35:
        add(b, tone(1500, 0.025, attack=0.001, curve=6), t, 0.6)
        add(b, noise(0.015, int(t * 1000), 0.9, 0.9, attack=0.001, curve=6), t, 0.4)
        t += gap
        gap *= 1.09
    c['SpinWheel'] = b
    b = tone(880, 0.06, f_end=660, attack=0.002, curve=5)
    add(b, bubble(1200, 0.04), 0, 0.4)
    c['buttonClick'] = b
    # popups
    c['UIPopupTarget'] = arpeggio(['G4', 'C5', 'E5', 'G5'], 0.07, 0.4)
    b = arpeggio(['C5', 'E5', 'G5', 'C6'], 0.09, 0.5)
    add(b, bell(note_hz('G6'), 0.7), 0.36, 0.4)
    c['UIPopupCompleted'] = b
    b = buf(1.5)
    for k, nm in enumerate(['C5', 'E5', 'G5', 'C6']):
        add(b, pluck(note_hz(nm), 0.4), k * 0.1, 0.7)
    for nm in ('C5', 'E5', 'G5', 'C6'):
        add(b, tone(note_hz(nm), 0.9, attack=0.05, curve=2.0), 0.45, 0.25)
    add(b, bell(note_hz('E6'), 0.9), 0.45, 0.4)
    c['UIPopupWin'] = b
    b = buf(1.2)
    for k, nm in enumerate(['G4', 'F4', 'D4', 'C4']):
        add(b, tone(note_hz(nm), 0.4, wave_='tri', attack=0.01, curve=2.5), k * 0.18, 0.6)
    c['UIPopupLose'] = b
    b = buf(0.8)
    for k, f0 in enumerate((400, 520, 460, 600, 700)):
        add(b, bubble(f0, 0.1), k * 0.09, 0.7)
    add(b, noise(0.6, 12, 0.02, 0.3, attack=0.2, curve=1.5), 0, 0.3)
    c['UIPopupNoMatches'] = b
    # boosters
    b = noise(0.3, 13, 0.8, 0.1, attack=0.001, curve=4)  # mallet thump
    add(b, tone(200, 0.25, f_end=70, attack=0.001, curve=3), 0, 1.0)
    c['singleBooster'] = b
    b = noise(0.5, 14, 0.05, 0.7, attack=0.02, curve=2)
    add(b, tone(400, 0.45, f_end=1600, attack=0.01), 0, 0.3)
    c['rowBooster'] = b
    b = noise(0.5, 15, 0.7, 0.05, attack=0.02, curve=2)
    add(b, tone(1600, 0.45, f_end=400, attack=0.01), 0, 0.3)
    c['columnBooster'] = b
    b = buf(1.0)
    for k, nm in enumerate(['C6', 'E6', 'G6', 'B6', 'D7']):
        add(b, bell(note_hz(nm), 0.6), k * 0.06, 0.45)
    add(b, noise(0.8, 16, 0.05, 0.4, attack=0.1, curve=1.5), 0, 0.35)
    c['rainbowBooster'] = b
    b = noise(0.45, 17, 0.1, 0.4, attack=0.05, curve=2)
    add(b, tone(500, 0.2, f_end=800), 0.0, 0.3)
    add(b, tone(800, 0.2, f_end=500), 0.2, 0.3)
    c['ovenBooster'] = b
    return c


def music():
    """24 s loop at 80 bpm: soft pads, a round bass and a marimba melody on a pentatonic scale."""
    bar = 3.0
    beat = bar / 4
    chords = [['C3', 'E3', 'G3', 'C4'], ['A2', 'C3', 'E3', 'A3'], ['F2', 'A2', 'C3', 'F3'], ['G2', 'B2', 'D3', 'G3'],
              ['C3', 'E3', 'G3', 'C4'], ['A2', 'C3', 'E3', 'A3'], ['D3', 'F3', 'A3', 'D4'], ['G2', 'B2', 'D3', 'G3']]
    total = bar * len(chords)
    out = buf(total)
    rnd = random.Random(42)
    scale = ['C5', 'D5', 'E5', 'G5', 'A5', 'C6', 'D6', 'E6']
    for k, ch in enumerate(chords):
        t0 = k * bar
        # pad: slow swell, released into the next bar (wraps around at the end)
        for nm in ch[1:]:
            add(out, tone(note_hz(nm) * 2, bar + 0.8, attack=0.9, curve=1.2, vib=0.003, vib_rate=4), t0, 0.05, wrap=True)
        # bass on beats 1 and 3
        for b in (0, 2):
            add(out, tone(note_hz(ch[0]), beat * 1.6, wave_='tri', attack=0.01, curve=2.2), t0 + b * beat, 0.16, wrap=True)
        # melody: eighth notes, mostly chord tones, with rests
        pos = 0
        while pos < 8:
            if rnd.random() < 0.62:
                nm = rnd.choice(scale[:6] if pos % 2 == 0 else scale)
                add(out, pluck(note_hz(nm), 0.7), t0 + pos * beat / 2, 0.11, wrap=True)
            pos += 1
        # a bubble now and then
        if k % 2 == 1:
            for j in range(3):
                add(out, bubble(600 + 120 * j, 0.08), t0 + 2.2 + j * 0.07, 0.05, wrap=True)
    # gentle shaker on the off-beats
    for k in range(int(total / (beat / 2))):
        if k % 2 == 1:
            add(out, noise(0.05, 100 + k, 0.9, 0.9, hp=0.95, attack=0.005, curve=4), k * beat / 2, 0.03, wrap=True)
    peak = max(abs(v) for v in out)
    g = PEAK * 0.85 / peak
    return [v * g for v in out]


def main():
    for name, samples in clips().items():
        save(name, samples)
    save('music_loop', music(), norm=False)
    print('wrote clips to', OUT)


if __name__ == '__main__':
    main()
