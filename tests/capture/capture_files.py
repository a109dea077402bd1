"""Captures written as lab instruments write them, from frames we know.

The line is worked out here on its own, bit by bit from the format's rules, not by the
program under test: the start bit at space, the data bits least significant first (or most),
the parity bit, the stop bits at mark, idle time between frames. It is then sampled as a scope
would (noise, slow edges, an offset, a rate off the standard, time before the trigger) and
written in each instrument's layout.
"""

import io
import math
import random
import struct
import zipfile

PARITY_BITS = {
    "N": None,
    "E": lambda ones: ones % 2,
    "O": lambda ones: 1 - ones % 2,
    "M": lambda ones: 1,
    "S": lambda ones: 0,
}


def frame_bits(value, data_bits=8, parity="N", stop=1.0, msb_first=False):
    """The frame's cells as (level, length in bits), 1 = mark."""
    data = [(value >> k) & 1 for k in range(data_bits)]
    if msb_first:
        data.reverse()
    cells = [(0, 1.0)] + [(b, 1.0) for b in data]
    rule = PARITY_BITS[parity]
    if rule is not None:
        cells.append((rule(sum(data)), 1.0))
    cells.append((1, stop))
    return cells


class Line:
    """A serial line as (start second, level) steps, with everything a scope adds."""

    def __init__(self, text, rate, data_bits=8, parity="N", stop=1.0, msb_first=False,
                 gaps=0.0, idle_before=3.0, idle_after=3.0, break_bits=0.0):
        self.rate = rate
        self.values = [ord(c) if isinstance(c, str) else c for c in text]
        steps = []
        t = 0.0
        bit = 1.0 / rate
        steps.append((t, 1))
        t += idle_before * bit
        for i, value in enumerate(self.values):
            if i > 0 and gaps:
                t += (gaps(i) if callable(gaps) else gaps) * bit
            for level, length in frame_bits(value, data_bits, parity, stop, msb_first):
                steps.append((t, level))
                t += length * bit
        if break_bits:
            steps.append((t, 0))
            t += break_bits * bit
            steps.append((t, 1))
        self.end = t + idle_after * bit
        # Merge neighbours of one level.
        merged = []
        for s in steps:
            if not merged or merged[-1][1] != s[1]:
                merged.append(s)
        self.steps = merged
        self.first_start = next(s for s, level in merged if level == 0)

    def level_at(self, t):
        level = 1
        for start, value in self.steps:
            if start > t:
                break
            level = value
        return level

    def sampled(self, rate_hz, mark=-5.0, space=5.0, noise=0.0, rise=0.0, offset=0.0,
                pretrigger=None, seed=1, ringing=0.0):
        """(times, volts): the scope's samples, time 0 at the first start edge.

        `rise` is the time constant of an RC edge in seconds; `ringing` the height of a
        damped overshoot after each edge, as a fraction of the jump. The line answers each
        edge alike, so the voltage is the level plus what the last edges still owe.
        """
        rng = random.Random(seed)
        step = 1.0 / rate_hz
        trigger = self.first_start
        begin = trigger - (pretrigger if pretrigger is not None else 2.0 / self.rate)
        count = int((self.end - begin) / step)
        volts_of = [mark if level else space for _, level in self.steps]

        def owed(since):  # what an edge has still to cover, as a fraction of its jump
            left = -math.exp(-since / rise) if rise > 0 else 0.0
            if ringing > 0:
                left += ringing * math.exp(-since * self.rate * 8) * math.sin(since * self.rate * 40)
            return left

        times, volts = [], []
        k = 0
        for n in range(count):
            t = begin + n * step
            while k + 1 < len(self.steps) and self.steps[k + 1][0] <= t:
                k += 1
            v = volts_of[k]
            if rise > 0 or ringing > 0:
                for j in range(max(1, k - 5), k + 1):
                    v += (volts_of[j] - volts_of[j - 1]) * owed(t - self.steps[j][0])
            times.append(t - trigger)
            volts.append(v + offset + (rng.gauss(0, noise) if noise else 0.0))
        return times, volts


def num(x, fmt="{:.6e}"):
    return fmt.format(x)


# Each writer takes (times, channels) where channels is a list of (name, volts) and returns
# the file's text (or bytes).

def rigol_z(times, channels):
    step = times[1] - times[0]
    names = ",".join(name for name, _ in channels)
    units = ",".join("Volt" for _ in channels)
    out = [f"X,{names},Start,Increment,", f"Sequence,{units},{num(times[0])},{num(step)}"]
    for i in range(len(times)):
        out.append(f"{i}," + ",".join(num(v[i], "{:.2e}") for _, v in channels) + ",")
    return "\n".join(out) + "\n"


def rigol_mso(times, channels, pod_bits):
    """pod_bits: list of 0/1 per sample, the line on D0."""
    step = times[1] - times[0]
    out = ["X,CH1,D7-D0,D15-D8,Start,Increment,",
           f"Sequence,Volt,,,{num(times[0])},{num(step)}"]
    volts = channels[0][1]
    for i in range(len(times)):
        out.append(f"{i},{num(volts[i], '{:.2e}')},0x{pod_bits[i]:02x},0x00,")
    return "\n".join(out) + "\n"


def rigol_e(times, channels):
    out = ["Time," + ",".join(f"X({n})" for n, _ in channels) + ",",
           "Second," + ",".join("Volt" for _ in channels) + ","]
    for i, t in enumerate(times):
        out.append(f"{t:.7e}," + ",".join(f"{v[i]:.5e}" for _, v in channels) + ",")
    return "\n".join(out) + "\n"


def rigol_new(times, channels):
    """Time printed to 5 significant figures only, as some Rigols do."""
    out = ["Time(s)," + ",".join(f"{n}(V)" for n, _ in channels)]
    for i, t in enumerate(times):
        out.append(f"{t:.4e}," + ",".join(f"{v[i]:.4e}" for _, v in channels))
    return "\n".join(out) + "\n"


def siglent_scope(times, channels):
    out = ["Source," + ",".join(n for n, _ in channels), "Second," + ",".join("Volt" for _ in channels)]
    for i, t in enumerate(times):
        out.append(f"{t:.11f}," + ",".join(f"{v[i]:.5f}" for _, v in channels))
    return "\n".join(out) + "\n"


def siglent_converter(times, channels):
    name, volts = channels[0]
    out = [f"Record Length,Analog:{len(times) + 100}", f"Sample Rate,{1 / (times[1] - times[0]):.1f}",
           f"Vertical Scale,{name}: 2", f"Vertical Offset,{name}:0.00000",
           "Horizontal Scale, 0.000100000", "Second,Volt"]
    for i, t in enumerate(times):
        out.append(f"{t:.9e},{volts[i]:.5f}")
    return "\n".join(out) + "\n"


def keysight(times, channels, segmented=False):
    out = []
    if segmented:
        out.append(f"points/segment = {len(times)}")
    out += ["x-axis," + ",".join(str(k + 1) for k in range(len(channels))),
            "second," + ",".join("Volt" for _ in channels)]
    for i, t in enumerate(times):
        out.append(f"{t:+.6E}," + ",".join(f"{v[i] * 1e3:+.3f}E-03" for _, v in channels))
    if segmented:  # a second segment, whose times start again: only the first is read
        for i, t in enumerate(times[:50]):
            out.append(f"{t:+.6E}," + ",".join("+0.0E+00" for _ in channels))
    return "\n".join(out) + "\n"


def tektronix_tds(times, channels):
    step = times[1] - times[0]
    meta = [("Record Length", f"{len(times):.6e}"), ("Sample Interval", f"{step:.6e}"),
            ("Trigger Point", "0.000000000000e+00"), ("", ""), ("", ""), ("", ""),
            ("Source", None), ("Vertical Units", "V"), ("Vertical Scale", "2.0e+00"),
            ("Vertical Offset", "0.0e+00"), ("Horizontal Units", "s"),
            ("Horizontal Scale", "1.0e-04"), ("Pt Fmt", "Y"), ("Yzero", "0.0e+00"),
            ("Probe Atten", "1.000000e+01"), ("Model Number", "TDS2024B"),
            ("Serial Number", "C000000"), ("Firmware Version", "FV:v22.01")]
    out = []
    for i, t in enumerate(times):
        row = []
        for k, (name, volts) in enumerate(channels):
            key, value = meta[i] if i < len(meta) else ("", "")
            if value is None:
                value = name
            row += [key, value, "", f"{t:.12f}", f"{volts[i]:.5f}", ""]
        out.append(",".join(row))
    return "\n".join(out) + "\n"


def tektronix_keyed(times, channels):
    step = times[1] - times[0]
    out = ["Model,TBS1052C", "Firmware Version,1.0.0", "", "Waveform Type,ANALOG",
           "Point Format,Y", "Horizontal Units,s", f"Sample Interval,{step:.6e}",
           f"Record Length,{len(times):.6e}", "Gating,0.0% to 100.0%", "Label,",
           "TIME," + ",".join(n for n, _ in channels)]
    for i, t in enumerate(times):
        out.append(f"{t:.7e}," + ",".join(f"{v[i]:.2f}" for _, v in channels))
    return "\n".join(out) + "\n"


def gw_instek(times, channels):
    step = times[1] - times[0]
    out = [f"Memory Length,{len(times)},", "Trigger Level,0.000E+00,",
           f"Source,{channels[0][0]},", "Vertical Units,V,", "Vertical Scale,2.000E+00,",
           "Horizontal Units,S,", "Horizontal Scale,1.000E-04,",
           f"Sampling Period,{step:.5e},", "Waveform Data,"]
    for i in range(len(times)):
        out.append(f"{channels[0][1][i]:.3f},")
    return "\n".join(out) + "\n"


def picoscope(times, channels, french=False):
    sep = ";" if french else ","
    head = ["Temps" if french else "Time"] + [("Voie " if french else "Channel ") + chr(65 + k)
                                             for k in range(len(channels))]
    units = ["(ms)"] + ["(V)" if k == 0 else "(mV)" for k in range(len(channels))]
    out = [sep.join(head), sep.join(units), ""]
    for i, t in enumerate(times):
        row = [f"{t * 1e3:.8f}"]
        for k, (_, v) in enumerate(channels):
            value = v[i] if k == 0 else v[i] * 1e3
            row.append(f"{value:.8f}")
        line = sep.join(row)
        if french:
            line = line.replace(".", ",")
        out.append(line)
    return "\r\n".join(out) + "\r\n"


def digilent(times, channels):
    step = times[1] - times[0]
    out = ["#Digilent WaveForms Oscilloscope Acquisition", "#Device Name: Discovery2",
           "#Serial Number: SN:210321000000", "#Date Time: 2026-12-13 10:00:00.000",
           f"#Sample rate: {1 / step:.0f}Hz", f"#Samples: {len(times)}",
           "#Trigger: Source: Channel 1 Type: Edge Condition: Falling Level: 0 V",
           "#Channel 1: Range: 2 V/div Offset: 0 V",
           "Time (s)," + ",".join(f"Channel {k + 1} (V)" for k in range(len(channels)))]
    for i, t in enumerate(times):
        out.append(f"{t:.9e}," + ",".join(f"{v[i]:.6f}" for _, v in channels))
    return "\n".join(out) + "\n"


def hantek(times, channels):
    out = ["#timebase=100000000(ps),#voltbase=2000000(uV)", ""]
    for i, t in enumerate(times):
        out.append(f"{t:.5E},{channels[0][1][i] * 1e3:.3f}")
    return "\n".join(out) + "\n"


def owon(times, channels):
    step = times[1] - times[0]
    out = [f"Channel :,{channels[0][0]}", "Frequency :,F=1.000KHz", "Period :,T=1.000mS",
           "PK-PK :,Vpp=10.00V", "Average :,V=0.000V", "Vertical pos :,0.00div",
           "Probe attenuation :,1X", "Voltage per ADC value:,80.00mV",
           f"Time interval :,{step * 1e6:.2f}uS", "",
           "index," + ",".join(f"{n}_Voltage(mV)" for n, _ in channels)]
    for i in range(len(times)):
        out.append(f"{i}," + ",".join(f"{v[i] * 1e3:.2f}" for _, v in channels))
    return "\n".join(out) + "\n"


def saleae(line, extra_channel=False):
    """One row per change, time 0 at the capture's start."""
    out = ["Time [s],Channel 0" + (",Channel 1" if extra_channel else "")]
    for t, level in line.steps:
        out.append(f"{t:.9f},{level}" + (",0" if extra_channel else ""))
    return "\n".join(out) + "\n"


def plain_logic(times, levels):
    out = ["time,TxD"]
    for t, v in zip(times, levels):
        out.append(f"{t:.9f},{v}")
    return "\n".join(out) + "\n"


def vcd(line, unit_ns=1, name="TxD"):
    out = ["$timescale 1 ns $end", "$scope module capture $end",
           f"$var wire 1 ! {name} $end", "$upscope $end", "$enddefinitions $end"]
    for t, level in line.steps:
        out.append(f"#{round(t * 1e9 / unit_ns)}")
        out.append(f"{level}!")
    out.append(f"#{round(line.end * 1e9 / unit_ns)}")
    return "\n".join(out) + "\n"


def sigrok_session(rate_hz, levels, probe="rx", compress=True, analog=None):
    """levels: 0/1 per sample on probe 1; analog: volts per sample on an analog channel."""
    data = bytes(levels)
    meta = ["[global]", "sigrok version=0.5.2", "", "[device 1]", "capturefile=logic-1",
            "total probes=2", f"samplerate={rate_hz / 1e6:g} MHz", "total analog=" +
            ("1" if analog else "0"), f"probe1={probe}", "probe2=D1", "unitsize=1"]
    if analog:
        meta.append("analog3=CH1")
    buffer = io.BytesIO()
    method = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
    with zipfile.ZipFile(buffer, "w", method) as z:
        z.writestr("version", "2")
        z.writestr("metadata", "\n".join(meta) + "\n")
        half = len(data) // 2
        z.writestr("logic-1-1", data[:half])
        z.writestr("logic-1-2", data[half:])
        if analog:
            z.writestr("analog-1-3-1", struct.pack(f"<{len(analog)}f", *analog))
    return buffer.getvalue()
