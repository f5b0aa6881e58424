#!/usr/bin/env python3
"""Computes the mesh security vectors in mesh_vectors.json.

Written from the protocol description alone (packet sealing, short codes, mesh
identifiers, association packets, P-192 key exchange), with Python's hashlib
and hmac and the `cryptography` package (Debian: python3-cryptography). It does
not run or read the C++ code. The association constants come from
MeshAssociation.vectors.json beside this file (placeholders).

Run:  python3 tests/vectors/mesh/make_vectors.py  (rewrites mesh_vectors.json)
"""
import hashlib
import hmac
import json
import os

from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
CONST = json.load(open(os.path.join(HERE, "MeshAssociation.vectors.json")))
MAC_KEY = bytes.fromhex(CONST["maspMacKey"])
CLOAK = bytes.fromhex(CONST["maspCloakTable"])
PREFIX = bytes.fromhex(CONST["maspConfirmationPrefix"])
AUTH_CODE = bytes.fromhex(CONST["shortCodeAuthorisationCode"])


def label(text, n):
    """Deterministic test input: the first n bytes of SHA-256 over a label."""
    out = b""
    i = 0
    while len(out) < n:
        out += hashlib.sha256(f"{text}/{i}".encode()).digest()
        i += 1
    return out[:n]


def hx(b):
    return b.hex()


def hmac256(key, data):
    return hmac.new(key, data, hashlib.sha256).digest()


def rtail(key, data, n):
    """Reversed tail n of HMAC-SHA256(key, data)."""
    return hmac256(key, data)[-n:][::-1]


def le16(v):
    return (v & 0xFFFF).to_bytes(2, "little")


# --- Mesh control packets --------------------------------------------------

def aes_ecb(key, block):
    enc = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return enc.update(block) + enc.finalize()


def mcp_nonce(p, iv):
    return p[0:3] + b"\x00" + p[3:5] + iv + b"\x00\x00"


def mcp_encrypt(p, k, iv):
    buf = aes_ecb(k, mcp_nonce(p, iv)) + bytes(len(p))
    return p[:5] + bytes(p[5 + i] ^ buf[i] for i in range(len(p) - 5))


def mcp_mac(data, k, iv):
    return hmac256(k, iv + data)[-8:][::-1]


def mcp_vectors():
    k = label("mcp key", 16)
    iv = label("mcp iv", 8)
    cases = []
    for n in (5, 14, 20, 21, 30):
        # sequence 0x030201 (little-endian 01 02 03), source 0x8000, destination 0x0005, then a body.
        p = bytes([0x01, 0x02, 0x03, 0x00, 0x80, 0x05, 0x00]) + label(f"mcp body {n}", max(0, n - 7))
        p = p[:n]
        enc = mcp_encrypt(p, k, iv)
        mac = mcp_mac(enc, k, iv)
        cases.append({
            "plain": hx(p),
            "nonce": hx(mcp_nonce(p, iv)),
            "keystream": hx(aes_ecb(k, mcp_nonce(p, iv))),
            "enciphered": hx(enc),
            "mac": hx(mac),
            "frame": hx(enc + mac + b"\xff"),
        })
    other_seq = bytes([0x02]) + bytes.fromhex(cases[3]["plain"])[1:]
    enc2 = mcp_encrypt(other_seq, k, iv)
    return {
        "key": hx(k),
        "iv": hx(iv),
        "cases": cases,
        "otherSequence": {"plain": hx(other_seq), "enciphered": hx(enc2), "mac": hx(mcp_mac(enc2, k, iv))},
        "computeMac": {"data": hx(b"\x01\x02\x03"), "key": hx(label("other mac key", 16)),
                       "mac": hx(mcp_mac(b"\x01\x02\x03", label("other mac key", 16), iv))},
    }


# --- Short code -----------------------------------------------------------

ALPHABET = "BbCDdFfGgHhKLMmNnPpRrTtUVWX45689"


def short_code(hash4, auth8):
    v = int.from_bytes(hash4 + auth8, "big")
    bit = lambda i: (v >> (95 - i)) & 1
    out, total, nxt = [], 0, 1
    for pos in range(23):
        if pos in (4, 9, 14, 19):
            out.append("-")
            continue
        s = 0
        for j in range(5):
            s = (s << 1) | bit(nxt + j)
        nxt += 5
        total += s
        out.append(ALPHABET[s])
    out.append(ALPHABET[(-total) % 32])
    return "".join(out)


def decode_short_code(text):
    if len(text) != 24:
        return None
    syms = [c for c in text if c in ALPHABET]
    if len(syms) != 20 or sum(ALPHABET.index(c) for c in syms) % 32:
        return None
    sbit = lambda i: (ALPHABET.index(syms[i // 5]) >> (4 - i % 5)) & 1
    h = 0
    for i in range(0, 31):
        h = (h << 1) | sbit(i)
    a = 0
    for i in range(31, 95):
        a = (a << 1) | sbit(i)
    return h.to_bytes(4, "big"), a.to_bytes(8, "big")


def short_code_vectors():
    cases = []
    for i, h in enumerate([bytes(4), bytes.fromhex("7fffffff"), bytes.fromhex("12345678"), label("hash", 4)]):
        h = bytes([h[0] & 0x7F]) + h[1:]
        code = short_code(h, AUTH_CODE)
        dh, da = decode_short_code(code)
        assert dh == h and da == AUTH_CODE
        cases.append({"hash": hx(h), "code": code})
    # A code carrying another authorisation code, as printed on a device.
    dev_auth = label("device auth code", 8)
    code = short_code(bytes.fromhex("2a3b4c5d"), dev_auth)
    assert decode_short_code(code) == (bytes.fromhex("2a3b4c5d"), dev_auth)
    return {"authorisationCode": hx(AUTH_CODE), "generated": cases,
            "decoded": [{"code": code, "hash": "2a3b4c5d", "authorisationCode": hx(dev_auth)}]}


# --- Network key, mesh identifier, device hash ----------------------------

def network_key(pass_phrase):
    data = (pass_phrase + "\0QVZ").encode("utf-8")
    assert len(data) < 256
    return hashlib.sha256(data).digest()[-16:]


def uuid_text(b):
    h = b.hex().upper()
    return f"{h[0:8]}-{h[8:12]}-{h[12:16]}-{h[16:20]}-{h[20:32]}"


def mesh_id(key_hex, nk):
    mac = hmac256(bytes.fromhex(key_hex), nk[::-1])
    return uuid_text(mac[-16:][::-1]).lower()


def identity_vectors():
    key_hex = "3E7A0C5D81B64F29D0A7E35C1B98F6D2"
    phrases = ["", "hello", "pässwörd ✓", "x" * 251]
    out = []
    for p in phrases:
        nk = network_key(p)
        out.append({"passPhraseHex": hx(p.encode("utf-8")), "networkKey": hx(nk), "meshId": mesh_id(key_hex, nk)})
    uuids = [bytes(range(16)), label("uuid a", 16), bytes.fromhex("ffffffffffffffffffffffffffffffff")]
    hashes = []
    for u in uuids:
        d = hashlib.sha256(u[::-1]).digest()
        h4 = bytes([d[-4] & 0x7F]) + d[-3:]
        hashes.append({"uuid": hx(u), "hash": hx(h4), "hash64": hx(d[-8:])})
    return {"meshIdKey": key_hex, "passPhrases": out, "deviceHashes": hashes,
            "emptySuffixKey": hx(hashlib.sha256(b"\x00QVZ").digest()[-16:])}


# --- Association packets --------------------------------------------------

def cloak(data):
    return bytes(b ^ CLOAK[i] if i < len(CLOAK) else b for i, b in enumerate(data))


def masp_mac(cloaked):
    return rtail(MAC_KEY, bytes(8) + cloaked, 8)


def seal(payload):
    c = cloak(payload)
    return c + masp_mac(c)


def enc_device_id(dev_id, key):
    return bytes(a ^ b for a, b in zip(le16(dev_id), rtail(key, b"DeviceID", 2)))


def enc_network_key(nk, key):
    return bytes(a ^ b for a, b in zip(rtail(key, b"NetworkKey", 16), nk))


def confirmation(a, b, c, k, rc1, alg, flag):
    data = (b"" if rc1 else PREFIX + bytes([alg, flag])) + a + b + c[::-1]
    return hmac256(k[:8], data)[-8:]


def masp_vectors():
    dev_hash = bytes.fromhex("1a2b3c4d")
    H = dev_hash[::-1]
    pub = label("public key", 48)
    value8 = label("confirmation", 8)
    rnd8 = label("random", 8)
    secret_x = label("shared secret x", 24)
    enc_nk = label("encrypted network key", 16)
    uuid = label("device uuid", 16)
    name = b"Batten-01"
    builders = {
        "associationRequest": seal(bytes([2]) + H + bytes([1]) + bytes([1, 0, 0, 0, 0, 0, 0, 0]) + b"\0"),
        "associationRequestNoCode": seal(bytes([2]) + H + bytes([0]) + bytes([1, 0, 0, 0, 0, 0, 0, 0]) + b"\0"),
        "associationResponse": seal(bytes([3]) + H + bytes([0x02]) + b"\0"),
        "publicKeyRequestPart0": seal(bytes([4]) + H + bytes([0]) + pub[0:8] + b"\0"),
        "publicKeyRequestPart5": seal(bytes([4]) + H + bytes([5]) + pub[40:48] + b"\0"),
        "publicKeyResponsePart3": seal(bytes([5]) + H + bytes([3]) + pub[24:32] + b"\0"),
        "confirmationRequest": seal(bytes([6]) + H + value8 + b"\0"),
        "confirmationResponse": seal(bytes([7]) + H + value8 + b"\0"),
        "randomRequest": seal(bytes([8]) + H + rnd8 + b"\0"),
        "randomResponse": seal(bytes([9]) + H + rnd8 + b"\0"),
        "idDistribution": seal(bytes([10]) + H + enc_device_id(0x0123, secret_x[::-1]) + b"\0"),
        "idAck": seal(bytes([11]) + H + b"\0"),
        "keyDistributionPart0": seal(bytes([12]) + H + bytes([0]) + enc_nk[0:8] + b"\0"),
        "keyDistributionPart1": seal(bytes([12]) + H + bytes([1]) + enc_nk[8:16] + b"\0"),
        "networkKeyAck": seal(bytes([13]) + H + bytes([1]) + b"\0"),
        "attractAttention": seal(bytes([15]) + H + bytes([1]) + le16(0x1234A) + b"\0"),
        "deviceIdentification": seal(bytes([1]) + uuid + b"\0"),
        "deviceAppearance": seal(bytes([0]) + H + (0x0A0B0C).to_bytes(3, "little") + name + b"\0"),
    }
    frame27 = label("received frame", 27)
    req = bytes.fromhex(builders["associationRequest"].hex())
    # Resend: uncloak, MSN + 1, reseal.
    plain = cloak(req)[: len(req) - 9]
    msn_next = seal(plain + bytes([(cloak(req)[len(req) - 9] + 1) % 256]))
    inputs = {
        "deviceHash": hx(dev_hash), "publicKey": hx(pub), "confirmationValue": hx(value8), "random": hx(rnd8),
        "sharedSecretX": hx(secret_x), "deviceId": 0x0123, "encryptedNetworkKey": hx(enc_nk),
        "algorithm": 2, "attentionDuration": 0x1234A, "uuid": hx(uuid), "appearance": 0x0A0B0C,
        "shortName": hx(name),
    }
    return {
        "inputs": inputs,
        "packets": {k: hx(v) for k, v in builders.items()},
        "incrementedAssociationRequest": hx(msn_next),
        "cloak": {"frame": hx(frame27), "cloaked": hx(cloak(frame27))},
        "macOfEmptyPayload": hx(masp_mac(b"")),
        "macOfOneByte": {"byte": "5a", "mac": hx(masp_mac(b"\x5a"))},
    }


def derivation_vectors():
    secret_x = label("shared secret x", 24)
    nk = label("network key", 16)
    a, b = label("pk a", 24), label("pk b", 24)
    c = label("auth code", 8)
    k = label("random k", 8)
    return {
        "deviceId": {"id": 0x0123, "key": hx(secret_x), "encrypted": hx(enc_device_id(0x0123, secret_x))},
        "networkKey": {"key": hx(secret_x), "networkKey": hx(nk), "encrypted": hx(enc_network_key(nk, secret_x))},
        "confirmation": {
            "a": hx(a), "b": hx(b), "c": hx(c), "k": hx(k), "algorithm": 2, "authFlag": 1,
            "withPrefix": hx(confirmation(a, b, c, k, False, 2, 1)),
            "rc1": hx(confirmation(a, b, c, k, True, 2, 1)),
        },
    }


def security_vectors():
    dhm = label("dhm key", 24)
    rnd0 = label("rnd0", 4)
    rnd1 = label("rnd1", 4)
    nk = label("network key", 16)
    iv = label("network iv", 8)
    kst = label("key status", 4)
    ivst = label("iv status", 4)
    part = label("key part", 8)
    dev = 0x0042
    net_id = rtail(rnd0, dhm, 2)
    key_check = rtail(dhm, rnd0 + nk, 4)
    iv_check = rtail(dhm, iv[::-1] + rnd0, 4)
    dev_check = rtail(dhm, le16(dev) + rnd0, 6)
    status_sig = rtail(dhm, kst + ivst + rnd1, 6)
    commit = rtail(dhm, le16(dev) + nk + iv[::-1] + rnd0 + rnd1, 6)
    masked_key = bytes(x ^ y for x, y in zip(nk, rtail(dhm, rnd0 + rnd1, 16)))
    masked_iv = bytes(x ^ y for x, y in zip(iv[::-1], rtail(dhm, rnd1 + rnd0, 8)))
    return {
        "inputs": {"dhm": hx(dhm), "rnd0": hx(rnd0), "rnd1": hx(rnd1), "networkKey": hx(nk), "networkIv": hx(iv),
                   "keyStatus": hx(kst), "ivStatus": hx(ivst), "part": hx(part), "deviceId": dev},
        "networkIdentifier": hx(net_id),
        "op16": hx(seal(bytes([16]) + le16(dev) + net_id + rnd0 + key_check + iv_check + b"\0")),
        "op17Responder": hx(seal(bytes([17]) + le16(dev) + net_id + dev_check + rnd1[::-1] + b"\0")),
        "op17WithStatus": hx(seal(bytes([17]) + le16(dev) + net_id + dev_check + rnd1[::-1] + status_sig + b"\0")),
        "op18": hx(seal(bytes([18]) + le16(dev) + net_id + masked_iv + b"\0")),
        "op19": hx(seal(bytes([19]) + le16(dev) + net_id + bytes([1]) + part[::-1] + b"\0")),
        "op21": hx(seal(bytes([21]) + le16(dev) + net_id + commit + b"\0")),
        "op16ReadyNetworkId": hx(seal(bytes([16]) + le16(dev) + bytes.fromhex("beef") + rnd0 + b"\0")),
        "maskedNetworkKey": hx(masked_key),
        "maskedNetworkIv": hx(masked_iv),
        "responseSignature5C": hx(rtail(dhm, bytes([0x5C, 0x5C]) + rnd1, 6)),
        "responseSignatureAB": hx(rtail(dhm, bytes([0xAB, 0xAB]) + rnd1, 6)),
    }


# --- P-192 key exchange ---------------------------------------------------

N = 0xFFFFFFFFFFFFFFFFFFFFFFFF99DEF836146BC9B1B4D22831
CURVE = ec.SECP192R1()


def private_buffer(seed):
    v = int.from_bytes(seed, "little")
    while v >= N:
        v -= N
    assert v != 0
    return v.to_bytes(24, "little")


def point(k):
    pn = ec.derive_private_key(k % N, CURVE).public_key().public_numbers()
    return pn.x, pn.y


def le24(v):
    return v.to_bytes(24, "little")


def ecdh_vectors():
    pairs = []
    seeds = [label("ecdh provisioner", 24), label("ecdh device", 24), bytes([0xFF] * 23 + [0x01])]
    for s in seeds:
        buf = private_buffer(s)
        k = int.from_bytes(buf, "big")  # the buffer read big-endian is the scalar
        x, y = point(k)
        # Sent on the air as Y . X, each little-endian: the reversal of the big-endian x . y.
        air = le24(y) + le24(x)
        assert air == (x.to_bytes(24, "big") + y.to_bytes(24, "big"))[::-1]
        pairs.append({"private": hx(buf), "scalarAboveOrder": k >= N, "publicX": hx(le24(x)),
                      "publicY": hx(le24(y)), "onAir": hx(air)})
    a = int.from_bytes(bytes.fromhex(pairs[0]["private"]), "big")
    b = int.from_bytes(bytes.fromhex(pairs[1]["private"]), "big")
    sx, sy = point(a * b)
    # Cross-check with the library's own ECDH of the two keys.
    pa = ec.derive_private_key(a % N, CURVE)
    pb = ec.derive_private_key(b % N, CURVE)
    assert pa.exchange(ec.ECDH(), pb.public_key()) == sx.to_bytes(24, "big")
    px, py = point(b)
    return {
        "pairs": pairs,
        "shared": {"sharedX": hx(le24(sx)), "sharedY": hx(le24(sy)), "dhmKey": hx(sx.to_bytes(24, "big"))},
        "offCurve": {"x": hx(le24(px)), "y": hx(le24((py + 1)))},
        "generator": {"x": hx(le24(point(1)[0])), "y": hx(le24(point(1)[1]))},
        "order": hx(le24(N)),
    }


def main():
    out = {
        "comment": "Made by make_vectors.py from the protocol description with python3 hashlib/hmac and "
                   "python3-cryptography; association constants from MeshAssociation.vectors.json.",
        "mcp": mcp_vectors(),
        "shortCode": short_code_vectors(),
        "identity": identity_vectors(),
        "masp": masp_vectors(),
        "derivations": derivation_vectors(),
        "security": security_vectors(),
        "ecdh": ecdh_vectors(),
    }
    with open(os.path.join(HERE, "mesh_vectors.json"), "w") as f:
        json.dump(out, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
