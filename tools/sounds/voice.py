"""Rod's voice lines, spoken by espeak-ng in each of the game's languages and
made deep with sox (a low espeak pitch, then the whole voice shifted down
with its formants, more bass and a short room). The player's scream uses the
same tools with a high voice."""

import os

from . import soxtools as sx

# The game's languages (by the English names the settings use) and the espeak-ng voice of each.
LANGUAGES = {
    "English": ("en", "en-gb"),
    "Spanish": ("es", "es"),
    "Russian": ("ru", "ru"),
    "Portuguese": ("pt", "pt-br"),
    "German": ("de", "de"),
    "Chinese": ("zh", "cmn"),
    "French": ("fr", "fr-fr"),
}

LINES = {
    "rod_laugh": {
        "en": ["Ha ha ha!", "Heh heh heh. I can hear you!"],
        "es": ["¡Ja, ja, ja!", "Je, je, je. ¡Te estoy oyendo!"],
        "ru": ["Ха-ха-ха!", "Хе-хе-хе. Я тебя слышу!"],
        "pt": ["Ha, ha, ha!", "He, he, he. Estou te ouvindo!"],
        "de": ["Ha, ha, ha!", "He, he, he. Ich kann dich hören!"],
        "zh": ["哈哈哈！", "嘿嘿嘿，我听见你了！"],
        "fr": ["Ha, ha, ha !", "Hé, hé, hé. Je t'entends !"],
    },
    "rod_rude_laugh": {
        "en": ["Gotcha! Ha ha!", "Now you're mine! Ha ha ha!"],
        "es": ["¡Te pillé! ¡Ja, ja!", "¡Ahora eres mío! ¡Ja, ja, ja!"],
        "ru": ["Попался! Ха-ха!", "Теперь ты мой! Ха-ха-ха!"],
        "pt": ["Te peguei! Ha, ha!", "Agora você é meu! Ha, ha, ha!"],
        "de": ["Hab ich dich! Ha, ha!", "Jetzt gehörst du mir! Ha, ha, ha!"],
        "zh": ["抓到你了！哈哈！", "你跑不掉了！哈哈哈！"],
        "fr": ["Je te tiens ! Ha, ha !", "Maintenant, tu es à moi ! Ha, ha, ha !"],
    },
    "rod_talk": {
        "en": ["Where did I leave my keys?", "Nobody comes into my house.", "What a quiet day."],
        "es": ["¿Dónde dejé mis llaves?", "Nadie entra en mi casa.", "Qué día tan tranquilo."],
        "ru": ["Где же мои ключи?", "Никто не войдёт в мой дом.", "Какой тихий день."],
        "pt": ["Onde deixei minhas chaves?", "Ninguém entra na minha casa.", "Que dia tranquilo."],
        "de": ["Wo habe ich meine Schlüssel gelassen?", "Niemand kommt in mein Haus.", "Was für ein ruhiger Tag."],
        "zh": ["我的钥匙放在哪儿了？", "谁也别想进我的房子。", "今天真安静。"],
        "fr": ["Où ai-je laissé mes clés ?", "Personne n'entre dans ma maison.", "Quelle journée tranquille."],
    },
    "rod_rude_talk": {
        "en": ["Get out of my house!", "I know you're hiding somewhere!"],
        "es": ["¡Fuera de mi casa!", "¡Sé que te escondes en algún sitio!"],
        "ru": ["Вон из моего дома!", "Я знаю, что ты где-то прячешься!"],
        "pt": ["Saia da minha casa!", "Eu sei que você está escondido!"],
        "de": ["Raus aus meinem Haus!", "Ich weiß, dass du dich irgendwo versteckst!"],
        "zh": ["滚出我的房子！", "我知道你躲在哪里！"],
        "fr": ["Sors de ma maison !", "Je sais que tu te caches quelque part !"],
    },
    "rod_talk_sleep": {
        "en": ["I'm so tired. Just a little nap.", "Time for a nap."],
        "es": ["Qué sueño tengo. Solo una siestecita.", "Hora de la siesta."],
        "ru": ["Как я устал. Немножко вздремну.", "Пора вздремнуть."],
        "pt": ["Estou tão cansado. Só um cochilo.", "Hora da soneca."],
        "de": ["Ich bin so müde. Nur ein kleines Nickerchen.", "Zeit für ein Nickerchen."],
        "zh": ["我好累啊，睡一会儿吧。", "该午睡了。"],
        "fr": ["Je suis si fatigué. Juste une petite sieste.", "C'est l'heure de la sieste."],
    },
    "rod_talk_awake": {
        "en": ["Huh? Who's there?", "What was that noise?"],
        "es": ["¿Eh? ¿Quién anda ahí?", "¿Qué ha sido ese ruido?"],
        "ru": ["А? Кто здесь?", "Что это был за шум?"],
        "pt": ["Hã? Quem está aí?", "Que barulho foi esse?"],
        "de": ["Hä? Wer ist da?", "Was war das für ein Geräusch?"],
        "zh": ["嗯？谁在那儿？", "那是什么声音？"],
        "fr": ["Hein ? Qui est là ?", "C'était quoi, ce bruit ?"],
    },
    "rod_look": {
        "en": ["Hmm... where are you?", "Come out, wherever you are."],
        "es": ["Mmm... ¿dónde estás?", "Sal de donde estés."],
        "ru": ["Хм... где же ты?", "Выходи, где бы ты ни был."],
        "pt": ["Hum... onde você está?", "Apareça, onde quer que esteja."],
        "de": ["Hmm... wo bist du?", "Komm raus, wo immer du bist."],
        "zh": ["嗯……你在哪儿？", "出来吧，我知道你在这儿。"],
        "fr": ["Hum... où es-tu ?", "Sors, où que tu sois."],
    },
    "rod_pain": {
        "en": ["Ouch!", "Argh! My head!"],
        "es": ["¡Ay!", "¡Ay, mi cabeza!"],
        "ru": ["Ой!", "Ай! Моя голова!"],
        "pt": ["Ai!", "Ai, minha cabeça!"],
        "de": ["Autsch!", "Au! Mein Kopf!"],
        "zh": ["哎哟！", "啊！我的头！"],
        "fr": ["Aïe !", "Aïe, ma tête !"],
    },
}

# Rod hums to himself: syllables of each language on two little tunes
# (semitones from his note, beats of 0.32 s).
SYLLABLES = {
    "en": ["la", "dee", "da", "dum"], "es": ["la", "ra", "lo", "rum"], "ru": ["ла", "ля", "ду", "да"],
    "pt": ["la", "ra", "lá", "rum"], "de": ["la", "di", "da", "dum"], "zh": ["啦", "啦", "嘀", "嗒"],
    "fr": ["la", "li", "lo", "lon"],
}
TUNES = [[(0, 1), (2, 1), (4, 1), (5, 2), (4, 1), (2, 1), (0, 2)],
         [(7, 1), (5, 1), (4, 1), (2, 1), (0, 1), (2, 1), (-5, 3)]]
BEAT = 0.32

# Rod: a low espeak pitch, slower speech, then 3.5 semitones down and a warm low end.
ROD_ESPEAK = ["-p", "18", "-s", "140", "-a", "160"]
ROD_SOX = ["gain", -8, "pitch", "-350", "bass", "+5", "lowpass", 5000, "reverb", 15, 50, 20]


def espeak(out, voice, text, extra):
    sx.run(["espeak-ng", "-v", voice + "+m3"] + extra + ["-w", out, text])


def rod_line(w, lang, text, rude=False):
    raw = w.path()
    espeak(raw, _voice(lang), text, ROD_ESPEAK)
    effects = list(ROD_SOX) + (["overdrive", 6, 20] if rude else [])
    return w.fx(raw, "pad", 0.02, 0.15, *effects)


def rod_singing(w, lang, variant):
    syllables = SYLLABLES[lang]
    parts = []
    for i, (semis, beats) in enumerate(TUNES[variant % len(TUNES)]):
        raw = w.path()
        espeak(raw, _voice(lang), syllables[i % len(syllables)], ["-p", "30", "-s", "90", "-a", "160"])
        length = beats * BEAT
        # Two steps: pad cannot place its silence after `silence`, whose output length is unknown.
        voiced = w.fx(raw, "silence", 1, 0.01, "0.5%", "gain", -6, "pitch", semis * 100)
        note = w.fx(voiced, "pad", 0, length, "trim", 0, length, "fade", "q", 0.01, length, min(0.1, length / 3))
        parts.append(note)
    return w.fx(w.concat(parts), *ROD_SOX)


def player_scream(w, variant):
    raw = w.path()
    text = ["Aaaaaaah!", "Aaaaargh!"][variant]
    sx.run(["espeak-ng", "-v", "en-gb+m1", "-p", "85", "-s", "110", "-a", "180", "-w", raw, text])
    return w.fx(raw, "pitch", 200, "overdrive", 10, "tremolo", 7, 25, "pad", 0, 0.4, "reverb", 40)


def _voice(lang):
    for code, voice in LANGUAGES.values():
        if code == lang:
            return voice
    raise KeyError(lang)


def voice_path(lang, group, n):
    return os.path.join("voice", lang, "%s_%d.ogg" % (group, n))
