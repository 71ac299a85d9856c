<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- Russian catalogue of the studio. Each subsystem adds the keys it shows. -->
<TS version="2.1" language="ru_RU">
<context>
    <name>TranslatorButton</name>
    <message>
        <source>Save</source>
        <translation>Сохранить</translation>
    </message>
</context>
<context>
    <name>TranslatorError</name>
    <message>
        <source>ERROR</source>
        <translation>ОШИБКА</translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation>Неизвестная ошибка</translation>
    </message>
</context>
<context>
    <name>TranslatorMessage</name>
    <message>
        <source>#Version</source>
        <translation>Версия %1</translation>
    </message>
</context>
<context>
    <name>TranslatorStatus</name>
    <message>
        <source>Canceled by user</source>
        <translation>Отменено пользователем</translation>
    </message>
</context>
</TS>
