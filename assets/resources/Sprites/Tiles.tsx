<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.10" name="Tiles" tilewidth="64" tileheight="64" spacing="2" margin="1" tilecount="30" columns="8">
 <tileoffset x="0" y="23"/>
 <properties><property name="pixelsPerUnit" type="float" value="32"/></properties>
 <image source="Tiles.png" width="528" height="264"/>
 <tile id="0">
  <properties>
   <property name="name" value="Suelo_Izq"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="1">
  <properties>
   <property name="name" value="Suelo"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="2">
  <properties>
   <property name="name" value="Suelo_Der"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="3">
  <properties>
   <property name="name" value="Suelo_Solo"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="4">
  <properties>
   <property name="name" value="Bloque"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="5">
  <properties>
   <property name="name" value="Caja"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="6">
  <properties>
   <property name="name" value="Hierba"/>
   <property name="solid" type="bool" value="false"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="name" value="Valla"/>
   <property name="solid" type="bool" value="false"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="name" value="Relleno_Izq"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="9">
  <properties>
   <property name="name" value="Relleno"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="10">
  <properties>
   <property name="name" value="Relleno_Der"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="11">
  <properties>
   <property name="name" value="Relleno_Solo"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="12">
  <properties>
   <property name="name" value="Techo_Izq"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="13">
  <properties>
   <property name="name" value="Techo"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="14">
  <properties>
   <property name="name" value="Techo_Der"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="15">
  <properties>
   <property name="name" value="Fondo_Ladrillo"/>
   <property name="solid" type="bool" value="false"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="name" value="Cuesta45_Sube"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="up"/>
   <property name="yLeft" type="float" value="0"/>
   <property name="yRight" type="float" value="1"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,64 64,0 64,64"/></object></objectgroup>
 </tile>
 <tile id="17">
  <properties>
   <property name="name" value="Cuesta45_Baja"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="down"/>
   <property name="yLeft" type="float" value="1"/>
   <property name="yRight" type="float" value="0"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,0 64,64 0,64"/></object></objectgroup>
 </tile>
 <tile id="18">
  <properties>
   <property name="name" value="Cuesta45_Sube_Pie"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="19">
  <properties>
   <property name="name" value="Cuesta45_Baja_Pie"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="20">
  <properties>
   <property name="name" value="Plataforma_Izq"/>
   <property name="solid" type="bool" value="true"/>
   <property name="oneWay" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="24"/></objectgroup>
 </tile>
 <tile id="21">
  <properties>
   <property name="name" value="Plataforma_Centro"/>
   <property name="solid" type="bool" value="true"/>
   <property name="oneWay" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="24"/></objectgroup>
 </tile>
 <tile id="22">
  <properties>
   <property name="name" value="Plataforma_Der"/>
   <property name="solid" type="bool" value="true"/>
   <property name="oneWay" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="24"/></objectgroup>
 </tile>
 <tile id="23">
  <properties>
   <property name="name" value="Plataforma_Sola"/>
   <property name="solid" type="bool" value="true"/>
   <property name="oneWay" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="24"/></objectgroup>
 </tile>
 <tile id="24">
  <properties>
   <property name="name" value="Cuesta26_Sube_1"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="up"/>
   <property name="yLeft" type="float" value="0"/>
   <property name="yRight" type="float" value="0.5"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,64 64,32 64,64"/></object></objectgroup>
 </tile>
 <tile id="25">
  <properties>
   <property name="name" value="Cuesta26_Sube_2"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="up"/>
   <property name="yLeft" type="float" value="0.5"/>
   <property name="yRight" type="float" value="1"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,32 64,0 64,64 0,64"/></object></objectgroup>
 </tile>
 <tile id="26">
  <properties>
   <property name="name" value="Cuesta26_Baja_1"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="down"/>
   <property name="yLeft" type="float" value="1"/>
   <property name="yRight" type="float" value="0.5"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,0 64,32 64,64 0,64"/></object></objectgroup>
 </tile>
 <tile id="27">
  <properties>
   <property name="name" value="Cuesta26_Baja_2"/>
   <property name="solid" type="bool" value="true"/>
   <property name="slope" value="down"/>
   <property name="yLeft" type="float" value="0.5"/>
   <property name="yRight" type="float" value="0"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0"><polygon points="0,32 64,64 0,64"/></object></objectgroup>
 </tile>
 <tile id="28">
  <properties>
   <property name="name" value="Cuesta26_Sube_Pie"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
 <tile id="29">
  <properties>
   <property name="name" value="Cuesta26_Baja_Pie"/>
   <property name="solid" type="bool" value="true"/>
  </properties>
  <objectgroup draworder="index"><object id="1" x="0" y="0" width="64" height="64"/></objectgroup>
 </tile>
</tileset>
