#!/bin/sh
# Remakes the real-media test set in this folder with the tools a game's makers used:
# sox, lame, cjpeg, ImageMagick and Pillow (Debian packages sox, lame, libjpeg-turbo-progs,
# imagemagick, python3-pil). Every sound is the same quarter of a second of a 440 Hz tone
# at 11,025 Hz at half of full scale, in every WAV coding of its day (sox dithers, so the
# bytes differ from run to run); every picture is 16x16 pixels of rgb(30,60,200).
# The files are committed; this script says how they were made. Run it in this folder.
set -eu
rm -f ./*.wav ./*.mp3 ./*.jpg
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# WAV codings: PCM of 8, 16, 24 and 32 bits, float, A-law, µ-law, MS-ADPCM, IMA-ADPCM,
# GSM 6.10; sox writes an extensible header for 24-bit and for more than two channels.
sox -n -r 11025 -c 1 -b 8 -e unsigned-integer pcm8.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 2 -b 16 pcm16.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -b 24 pcm24.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -b 32 pcm32.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -b 32 -e floating-point float.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -e a-law alaw.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -e u-law ulaw.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -e ms-adpcm msadpcm.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 2 -e ima-adpcm imaadpcm.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 1 -e gsm-full-rate gsm.wav synth 0.25 sine 440 vol 0.5
sox -n -r 11025 -c 4 -b 16 extensible.wav synth 0.25 sine 440 vol 0.5

# MP3 frames from lame inside a WAV (format tag 0x55, as the codec manager wrote them):
# a RIFF header with an MPEG Layer III format chunk (30 bytes), a fact chunk with the
# sample count, and lame's frames as the data chunk.
sox -n -r 11025 -c 1 -b 16 "$tmp/tone.wav" synth 0.25 sine 440 vol 0.5
lame --quiet -t -b 32 "$tmp/tone.wav" "$tmp/tone.mp3"
python3 - "$tmp/tone.mp3" mp3.wav <<'PY'
import struct, sys
frames = open(sys.argv[1], 'rb').read()
fmt = struct.pack('<HHIIHHH', 0x55, 1, 11025, 4000, 1, 0, 12) + struct.pack('<HIHHH', 1, 2, 209, 1, 1393)
body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack("<II", 4, 2756)
body += b'data' + struct.pack('<I', len(frames)) + frames + b'\0' * (len(frames) & 1)
open(sys.argv[2], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY

# sox's PCM with a chunk of odd size (padded, as RIFF says) before "fmt ", and with its
# data chunk before its format chunk.
python3 - "$tmp/tone.wav" oddchunk.wav datafirst.wav <<'PY'
import struct, sys
wav = open(sys.argv[1], 'rb').read()
chunks, pos = {}, 12
while pos + 8 <= len(wav):
    tag, size = wav[pos:pos + 4], struct.unpack('<I', wav[pos + 4:pos + 8])[0]
    chunks[tag] = wav[pos:pos + 8 + size + (size & 1)]
    pos += 8 + size + (size & 1)
def riff(*parts):
    body = b'WAVE' + b''.join(parts)
    return b'RIFF' + struct.pack('<I', len(body)) + body
odd = b'JUNK' + struct.pack('<I', 3) + b'abc' + b'\0'
open(sys.argv[2], 'wb').write(riff(odd, chunks[b'fmt '], chunks[b'data']))
open(sys.argv[3], 'wb').write(riff(chunks[b'data'], chunks[b'fmt ']))
PY

# Pictures: a baseline JPEG by cjpeg; the same colour saved by ImageMagick in CMYK, which
# it writes as YCCK (Adobe marker, transform 2); and by Pillow (Debian's python3-pil) as
# plain CMYK (Adobe marker, transform 0), both with inverted inks as print tools save them.
convert -size 16x16 xc:'rgb(30,60,200)' "$tmp/colour.ppm"
cjpeg -quality 95 "$tmp/colour.ppm" > rgb.jpg
convert -size 16x16 xc:'rgb(30,60,200)' -colorspace CMYK -quality 95 ycck.jpg
/usr/bin/python3 -c "from PIL import Image
Image.new('RGB', (16, 16), (30, 60, 200)).convert('CMYK').save('cmyk.jpg', quality=95)"
du -cb ./*.wav ./*.jpg | tail -1
